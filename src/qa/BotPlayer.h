// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "gameplay/WalkType.h"

class SimpleRunnerControl;

enum class BotKind { Perfect, Human, Idle };

std::optional<BotKind> BotKindFromName(std::string_view name);

// How a bot answers the track: when a switch is owed it presses the demanded mode's button,
// at once (perfect, so always inside the perfect window), after a human reaction time drawn
// from its own generator (human), or never (idle). The generator is the bot's own, so that
// a human bot leaves the game's random draws exactly as they would be without it.
class BotPlayer final {
 public:
  static constexpr double kHumanReactionMin = 0.6;  // seconds
  static constexpr double kHumanReactionMax = 0.9;  // seconds
  // A press that did not settle the switch (the button was covered) is tried again this much
  // later, rather than every frame.
  static constexpr double kRetryAfter = 1.0;  // seconds

  BotPlayer(BotKind kind, std::uint64_t seed);

  // After a frame that ended at `now`: the mode whose button to click for the next frame, which
  // comes `step` later and dispatches the click before anything else runs.
  std::optional<WalkType> Decide(const SimpleRunnerControl& runner, double now, double step);
  // A new level: nothing is owed yet.
  void Reset() { owed_.reset(); }

 private:
  struct Owed {
    WalkType mode;
    double pressAt;  // seconds
  };

  double ReactionTime();

  BotKind kind_;
  std::mt19937_64 random_;
  std::optional<Owed> owed_;
};
