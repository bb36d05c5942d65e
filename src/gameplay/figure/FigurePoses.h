// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "gameplay/figure/FigurePose.h"
#include "gameplay/figure/FigureState.h"

// The figures' animations: a looping clip for every state, sampled at a time in that state.
class FigurePoses final {
 public:
  FigurePoses() = delete;

  // The state that the animation controller's state and its "OnGround" boolean ask for. An
  // unknown state stands idle; off the ground a figure hangs, unless it is already doing
  // something else that the controller asked for.
  static FigureState StateOf(std::string_view controllerState, bool onGround);
  // The clip of `state` at `seconds` into it; the clip loops, so any time is fine.
  static FigurePose Sample(FigureState state, float seconds);
  // Seconds of one loop of the clip.
  static float Period(FigureState state);
};
