// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Signal.h"

// How a level's end reaches whoever shows it: the level controller and the player's runner
// emit, the result screens connect. Gameplay knows no screen, so a run that nobody hears (a
// gameplay test, a tool) ends quietly. One game runs at a time, so the signals are the game's.
struct LevelResult final {
  LevelResult() = delete;

  // A won level: its coins and keys, to be shown at `rate`.
  static inline hr::Signal<int, int, int> passed;  // rate, coinNum, keyNum
  // A lost level.
  static inline hr::Signal<> failed;
};
