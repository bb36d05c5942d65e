// SPDX-License-Identifier: MIT
#pragma once

#include "common/AdsType.h"

// The screens' one way to ask for a rewarded advertisement; its reward comes back through the
// event center as eGameEvent_AdsWatchFinishGetReward with the same purpose.
class RewardedAds final {
 public:
  RewardedAds() = delete;
  static void Show(AdsType adsType);
};
