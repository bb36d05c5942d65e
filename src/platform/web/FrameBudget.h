// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// How many device pixels a CSS pixel of the page's canvas gets. A phone's full pixel ratio (3 on
// many) gives nine pixels a point to shade, more than a slow phone's GPU fills in a display's
// frame: when too many frames of a stretch miss the display's refresh, the canvas is drawn at a
// lighter ratio (the browser scales it up to the same size on screen), step by step, down to a
// floor under which the UI's small text would blur. It never climbs back: a ratio that missed
// once would miss again, and a picture that sharpens and blurs by turns is worse than either.
//
// Fed every shown frame's interval; a stall (content loading, the page hidden) says nothing
// about the fill rate and is left out.
class FrameBudget final {
 public:
  static constexpr float kMissSeconds = 0.025f;  // over a 60 Hz frame and a half
  static constexpr float kStallSeconds = 0.2f;   // longer: not a frame of the scene
  static constexpr int kStretch = 120;           // frames judged together (2 s)
  static constexpr int kMissesAllowed = 2;       // in a stretch; p99 then stays under two frames
  static constexpr float kStep = 0.75f;          // the ratio's factor at each step down
  static constexpr float kFloor = 1.5f;          // pixels a point, the UI still crisp

  // The page's own ratio (window.devicePixelRatio); a lower one than the floor is kept as it is.
  explicit FrameBudget(float deviceRatio);

  float ratio() const { return ratio_; }
  // True when this frame's interval made the ratio step down.
  bool Note(float frameSeconds);
  // What the last stretch missed: misses of kStretch frames.
  int lastMisses() const { return lastMisses_; }

 private:
  float ratio_;
  float floor_;
  int frames_ = 0;
  int misses_ = 0;
  int lastMisses_ = 0;
};

}  // namespace hr
