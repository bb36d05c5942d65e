// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hr {

// The notifications an ad raises. Banners raise only the first two, interstitials all but the
// reward.
enum class AdNotification { Loaded, FailedToLoad, Opening, FailedToShow, Closed, EarnedReward };

constexpr std::string_view AdNotificationName(AdNotification kind) {
  switch (kind) {
    case AdNotification::Loaded:
      return "loaded";
    case AdNotification::FailedToLoad:
      return "failedToLoad";
    case AdNotification::Opening:
      return "opening";
    case AdNotification::FailedToShow:
      return "failedToShow";
    case AdNotification::Closed:
      return "closed";
    case AdNotification::EarnedReward:
      return "earnedReward";
  }
  return "?";
}

}  // namespace hr
