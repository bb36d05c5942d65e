// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Purpose of a rewarded advertisement: the screen that asked for the video is the one that
// pays when it was watched to the end.
enum class AdsType : std::int32_t {
  None = 0,
  TripleReward = 1,
  OrnamentUnlock = 2,
  GetKey = 3,
  Turntable = 4,
  StoreGetCoin = 5,
  FailGame = 6,
};
