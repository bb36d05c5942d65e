// SPDX-License-Identifier: MIT
#include "app/WindowLoop.h"

#include "app/GameSession.h"
#include "platform/render/FramePacer.h"
#include "platform/render/GameWindow.h"

namespace app {

int WindowLoop::Run(int frames, bool paced, const std::function<void()>& afterFrame) {
  hr::GameWindow* window = session_.window();
  if (!window) return 1;
  if (!paced) window->SetVsync(false);
  hr::FramePacer pacer;
  for (int frame = 0; frames <= 0 || frame < frames; ++frame) {
    session_.Tick(pacer.MeasureDelta());
    if (afterFrame) afterFrame();
    if (window->quitRequested()) break;
    if (window->minimised()) {
      // Nothing to show and nothing to play: the game already heard that it went to the
      // background. Sleep on the window's events instead of spinning through empty frames.
      window->WaitWhileMinimised();
      pacer.Restart();
      if (window->quitRequested()) break;
      continue;
    }
    // In the background the game stands still, whether or not the frames are paced.
    if (paced || window->inBackground())
      pacer.WaitForNextFrame(window->vsyncActive(), window->displayRefreshRate(),
                             window->inBackground());
  }
  return 0;
}

}  // namespace app
