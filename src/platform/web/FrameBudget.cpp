// SPDX-License-Identifier: MIT
#include "platform/web/FrameBudget.h"

#include <algorithm>

namespace hr {

FrameBudget::FrameBudget(float deviceRatio)
    : ratio_(deviceRatio), floor_(std::min(deviceRatio, kFloor)) {}

bool FrameBudget::Note(float frameSeconds) {
  if (ratio_ <= floor_ || frameSeconds >= kStallSeconds) return false;
  ++frames_;
  if (frameSeconds > kMissSeconds) ++misses_;
  if (frames_ < kStretch) return false;
  lastMisses_ = misses_;
  frames_ = 0;
  misses_ = 0;
  if (lastMisses_ <= kMissesAllowed) return false;
  // From 3 the ratio steps to 2.25, 1.6875 and then 1.5, where the floor replaces 1.265625; from
  // then on the first check returns before anything is counted.
  ratio_ = std::max(floor_, ratio_ * kStep);
  return true;
}

}  // namespace hr
