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
// after a human reaction time drawn from its own generator (human), never (idle), or at the
// moment that costs the least time (perfect, the fastest player the rules allow). The
// generator is the bot's own, so that a human bot leaves the game's random draws exactly as
// they would be without it.
//
// The perfect bot presses at once where the demanded mode is no slower than the runner's mode
// with the bonus; where it is slower, it keeps the faster mode as long as it can: until the
// last frame that is still inside the perfect window and still inside the ready zone. Between
// sections, where nothing is owed or held, it switches to the fastest mode a button offers
// that is faster than the runner's (Rope and Climb never switch there).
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
  void Reset() {
    owed_.reset();
    free_.reset();
  }

 private:
  struct Owed {
    WalkType mode;
    double pressAt;  // seconds
  };

  double ReactionTime();
  // Perfect only: whether the owed press may wait for a later frame without costing time.
  bool WorthWaiting(const SimpleRunnerControl& runner, double step) const;
  // Perfect only: a switch to a faster mode where nothing is owed or held.
  std::optional<WalkType> FreeSwitch(const SimpleRunnerControl& runner, double now, double step);

  BotKind kind_;
  std::mt19937_64 random_;
  std::optional<Owed> owed_;
  std::optional<Owed> free_;
};
