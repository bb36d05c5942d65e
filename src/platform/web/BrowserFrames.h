// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace hr {

// The frame loop of a page: the browser calls the frame once an animation frame, which it
// times to the display and holds back while the page is hidden. The frame gets the time since
// the previous one (seconds, measured; none of the time the page was hidden); the engine clamps
// a long one.
class BrowserFrames final {
 public:
  using Frame = std::function<void(float rawDeltaSeconds)>;

  BrowserFrames() = delete;

  // Returns at once; the frames run for as long as the page lives.
  static void Start(Frame frame);
};

}  // namespace hr
