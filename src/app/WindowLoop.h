// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace app {

class GameSession;

// Runs a windowed session frame by frame on measured time, paced to the display, until the
// player closes the window.
class WindowLoop final {
 public:
  explicit WindowLoop(GameSession& session) : session_(session) {}

  // frames > 0 closes after that many frames (smoke tests); 0 runs until the window closes.
  // Unpaced, neither the display nor the pacer holds a frame back. `afterFrame` runs after
  // every frame, the last one too (the trace, a recording). Returns the exit code.
  int Run(int frames = 0, bool paced = true, const std::function<void()>& afterFrame = {});

 private:
  GameSession& session_;
};

}  // namespace app
