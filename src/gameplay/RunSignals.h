// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "gameplay/PressVerdict.h"
#include "gameplay/WalkType.h"
#include "platform/engine/Signal.h"

// What a run tells whoever watches it (traces, bots, tests) without the runners knowing who
// listens. One game runs at a time, so the signals are the game's own, not a runner's.
struct RunSignals {
  RunSignals() = delete;

  // who is "runner" or "rival".
  static inline hr::Signal<std::string_view, WalkType, WalkType> modeChanged;  // who, from, to
  // A movement-button press and how the runner judged it.
  static inline hr::Signal<WalkType, PressVerdict> pressed;
  static inline hr::Signal<> runStarted;
  // true: the player's runner reached the finish first; false: the run failed.
  static inline hr::Signal<bool> runEnded;
  // The player's runner left a ready zone in the wrong mode and now stands until the demanded
  // mode (given) is pressed.
  static inline hr::Signal<WalkType> stopped;
  // A perfect switch, as the perfect hint shows it.
  static inline hr::Signal<> perfectSwitch;
  // A coin picked up during the run, with the run's coins so far.
  static inline hr::Signal<int> coinPicked;
  // Where that coin was, in the world: either runner picks coins up for the run (a coin does not
  // tell them apart), so this is not always beside the player's runner.
  static inline hr::Signal<glm::vec3> coinTaken;
};
