// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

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

// The enumerator name ("TripleReward"); a value outside the enumeration is written as its
// number.
std::string AdsTypeName(AdsType type);
