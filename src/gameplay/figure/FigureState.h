// SPDX-License-Identifier: MIT
#pragma once

// What a figure shows: one looping animation each. The first seven answer the triggers of the
// runners' animation controller; the last two are the finish scene's.
enum class FigureState : int {
  Idle,
  Crawl,
  Run,
  Cover,  // sidestepping with the back to a wall
  Reach,  // a rope ahead: arms up, still on the feet
  Hang,   // on the rope, hand over hand
  Climb,
  Sneak,
  Walk,
  Victory,
};
