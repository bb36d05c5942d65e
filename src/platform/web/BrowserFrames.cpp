// SPDX-License-Identifier: MIT
#include "platform/web/BrowserFrames.h"

#include <emscripten.h>

#include <utility>

#include "platform/engine/Time.h"

namespace hr {
namespace {

struct Loop {
  BrowserFrames::Frame frame;
  double lastMs = -1.0;
};

Loop& TheLoop() {
  static Loop loop;
  return loop;
}

void Step() {
  Loop& loop = TheLoop();
  const double now = emscripten_get_now();
  // The first frame has nothing before it: it takes a display's frame.
  const float delta =
      loop.lastMs < 0.0 ? Time::kFixedStep : static_cast<float>((now - loop.lastMs) / 1000.0);
  loop.lastMs = now;
  loop.frame(delta);
}

}  // namespace

void BrowserFrames::Start(Frame frame) {
  TheLoop().frame = std::move(frame);
  // 0 frames a second: at the browser's animation frames. Not simulating an endless loop, so
  // that the caller returns and keeps what it made.
  emscripten_set_main_loop(&Step, 0, 0);
}

}  // namespace hr
