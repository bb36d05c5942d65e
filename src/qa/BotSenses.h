// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include "gameplay/WalkType.h"

class SimpleRunnerControl;

// What a bot sees of the track around the player's runner, beyond the runner's own fields:
// what a player sees on the screen (the ready zone's glow ahead, the buttons along the bottom).
struct BotSenses {
  // Seconds until the runner, going on as it goes now, has left the ready zone it is in;
  // nothing when it is in none (or no level plays it).
  static std::optional<double> SecondsLeftInReadyZone(const SimpleRunnerControl& runner);
  // The modes that a movement button is wired to.
  static std::vector<WalkType> ButtonModes(const SimpleRunnerControl& runner);
};
