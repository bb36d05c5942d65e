// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>

namespace hr {

// The desktop loop's clock: measures the raw frame time to hand to Engine::Tick and holds the
// loop at Application::targetFrameRate() when the display does not pace it.
class FramePacer final {
 public:
  using Clock = std::chrono::steady_clock;

  // With neither vsync nor a target, the loop is held here rather than spinning a core.
  static constexpr int kFallbackFrameRate = 60;  // frames per second
  // With vsync the pacer only caps the loop this far above the display's rate, for drivers
  // that accept vsync and then do not wait; a working vsync never meets the cap.
  static constexpr int kVsyncCapFactor = 2;
  // A window in the background shows a game that stands still: a few frames a second keep it
  // answering the system without spending a core on pictures nobody looks at.
  static constexpr int kBackgroundFrameRate = 5;  // frames per second

  // Seconds since the previous call; the first call gives the headless fixed step.
  float MeasureDelta();
  // Sleeps out the rest of this frame's budget.
  void WaitForNextFrame(bool vsyncActive, int displayRefreshRate, bool inBackground = false);
  // After the loop stood still (a minimised window): the next frame is a first frame again,
  // not one as long as the wait.
  void Restart();

  // The frames per second to hold the loop at.
  static int PacingRate(bool vsyncActive, int targetFrameRate, int displayRefreshRate,
                        bool inBackground = false);
  static Clock::duration FrameBudget(int framesPerSecond);
  // When the frame that started at frameStart should end: one budget after the previous
  // deadline, so that oversleeping never accumulates, or after frameStart when the loop has
  // fallen more than a frame behind (a hitch is not made up for with a burst of frames).
  static Clock::time_point NextDeadline(std::optional<Clock::time_point> previous,
                                        Clock::time_point frameStart, Clock::time_point now,
                                        Clock::duration budget);

 private:
  std::optional<Clock::time_point> frameStart_;
  std::optional<Clock::time_point> deadline_;
};

}  // namespace hr
