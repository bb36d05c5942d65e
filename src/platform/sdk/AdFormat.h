// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hr {

// The kinds of advertisement the simulated network serves.
enum class AdFormat { Rewarded, Interstitial, Banner };

constexpr std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Banner:
      return "banner";
  }
  return "?";
}

}  // namespace hr
