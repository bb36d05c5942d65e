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
  int hidings = 0;  // the page's count of times it was hidden, at the last frame
};

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, hr_web_frames_hidings, (), {
  return Module.hushrunPhone ? Module.hushrunPhone.hidings : 0;
});
// clang-format on

Loop& TheLoop() {
  static Loop loop;
  return loop;
}

void Step() {
  Loop& loop = TheLoop();
  const double now = emscripten_get_now();
  const int hidings = hr_web_frames_hidings();
  // The first frame has nothing before it, and the first after the page was hidden has only
  // the time it was hidden, which is no time of the game's: each takes a display's frame.
  const bool fresh = loop.lastMs < 0.0 || hidings != loop.hidings;
  const float delta = fresh ? Time::kFixedStep : static_cast<float>((now - loop.lastMs) / 1000.0);
  loop.lastMs = now;
  loop.hidings = hidings;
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
