// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string_view>

#include "gameplay/WalkType.h"

// Hooks through which traces and bots watch a run without the runners knowing who listens.
struct RunObserver {
  // who is "runner" or "rival".
  static inline std::function<void(std::string_view who, WalkType from, WalkType to)> onModeChange;
  // A movement-button press and the row of the decision table it matched (1 to 7).
  static inline std::function<void(WalkType pressed, int row)> onPress;
};
