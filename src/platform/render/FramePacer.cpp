// SPDX-License-Identifier: MIT
#include "platform/render/FramePacer.h"

#include <thread>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace hr {

// Measures the time between frame starts and sleeps out what is left of each frame's budget.
// MeasureDelta stamps the start that WaitForNextFrame later builds a deadline on, so it runs first
// in a pass of the loop. Restart clears both the stamp and the deadline, so neither spans a pause.
float FramePacer::MeasureDelta() {
  const Clock::time_point now = Clock::now();
  const std::optional<Clock::time_point> previous = std::exchange(frameStart_, now);
  if (!previous) return Time::kFixedStep;
  return std::chrono::duration<float>(now - *previous).count();
}

void FramePacer::Restart() {
  frameStart_.reset();
  deadline_.reset();
}

void FramePacer::WaitForNextFrame(bool vsyncActive, int displayRefreshRate, bool inBackground) {
  const Clock::time_point now = Clock::now();
  const int rate =
      PacingRate(vsyncActive, Application::targetFrameRate(), displayRefreshRate, inBackground);
  deadline_ = NextDeadline(deadline_, frameStart_.value_or(now), now, FrameBudget(rate));
  std::this_thread::sleep_until(*deadline_);
}

int FramePacer::PacingRate(bool vsyncActive, int targetFrameRate, int displayRefreshRate,
                           bool inBackground) {
  // The order of the cases matters: background beats vsync and vsync beats the target, so a 144 Hz
  // display with vsync is capped at 288 whatever the target.
  if (inBackground) return kBackgroundFrameRate;
  if (vsyncActive)
    return kVsyncCapFactor * (displayRefreshRate > 0 ? displayRefreshRate : kFallbackFrameRate);
  return targetFrameRate > 0 ? targetFrameRate : kFallbackFrameRate;
}

FramePacer::Clock::duration FramePacer::FrameBudget(int framesPerSecond) {
  const int rate = framesPerSecond > 0 ? framesPerSecond : kFallbackFrameRate;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::time_point FramePacer::NextDeadline(std::optional<Clock::time_point> previous,
                                                       Clock::time_point frameStart,
                                                       Clock::time_point now,
                                                       Clock::duration budget) {
  // With a 16 ms budget and a deadline at 100 ms, waking at 102 gives 116, which absorbs the 2 ms;
  // waking at 120 counts from frameStart instead.
  if (previous && now - *previous <= budget) return *previous + budget;
  return frameStart + budget;
}

}  // namespace hr
