// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

// One notification of the advertising SDK as the ads controller handled it on the main thread:
// which ad, what, the handler that ran, the thread the SDK raised it on, and whether the
// controller acted on it or set it aside (a repeat, a late answer of a replaced ad, a closing
// of an ad that is not showing).
struct AdNotice {
  std::string_view format;   // "rewarded", "interstitial", "banner", or "sdk" for start-up
  std::string_view kind;     // "loaded", "failedToLoad", ..., "initialized"
  std::string_view handler;  // "HandleRewardedAdLoaded", ...
  std::uint64_t ad = 0;      // the ad's serial; 0 for start-up
  std::string message;
  std::string rewardType;
  double rewardAmount = 0.0;
  std::string_view thread;  // "ads-sdk", or "main" for one raised there
  std::thread::id raisedOn;
  bool handled = true;
};
