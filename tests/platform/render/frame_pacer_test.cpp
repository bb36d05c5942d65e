// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Time.h"
#include "platform/render/FramePacer.h"

namespace hr {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

struct RateCase {
  bool vsync;
  int target;
  int refresh;
  int expected;
  bool inBackground = false;
};

TEST(FramePacerTest, PacesToTheTargetOnlyWhenTheDisplayDoesNot) {
  constexpr RateCase kCases[] = {
      {false, 30, 60, 30},                              // no vsync: the game's target
      {false, 144, 60, 144},                            // ... even above the display
      {false, -1, 60, FramePacer::kFallbackFrameRate},  // no target: not a busy loop
      {false, 0, 60, FramePacer::kFallbackFrameRate},
      // vsync paces; the pacer only stops a driver that ignores vsync from spinning
      {true, 30, 60, 120},
      {true, -1, 144, 288},
      {true, -1, 0, 2 * FramePacer::kFallbackFrameRate},  // the display does not say
      // in the background the game stands still: a few frames a second, vsync or not
      {true, 60, 60, FramePacer::kBackgroundFrameRate, true},
      {false, 60, 60, FramePacer::kBackgroundFrameRate, true},
      {false, -1, 144, FramePacer::kBackgroundFrameRate, true},
  };
  for (const RateCase& c : kCases)
    EXPECT_EQ(FramePacer::PacingRate(c.vsync, c.target, c.refresh, c.inBackground), c.expected)
        << "vsync " << c.vsync << " target " << c.target << " refresh " << c.refresh
        << " background " << c.inBackground;
  EXPECT_EQ(FramePacer::FrameBudget(0), FramePacer::FrameBudget(FramePacer::kFallbackFrameRate))
      << "a rate of 0 is no division by zero";
}

class DeadlineTest : public ::testing::Test {
 protected:
  const Clock::time_point t0 = Clock::time_point{} + 1h;
  const Clock::duration budget = 10ms;
};

TEST_F(DeadlineTest, SteadyFramesKeepTheCadenceWhateverTheSleepOvershoot) {
  // Each wake-up comes 1 ms late; the deadlines still step by exactly one budget.
  Clock::time_point deadline = FramePacer::NextDeadline(std::nullopt, t0, t0 + 2ms, budget);
  EXPECT_EQ(deadline, t0 + 10ms);
  for (int frame = 2; frame <= 5; ++frame) {
    const Clock::time_point start = deadline + 1ms;
    deadline = FramePacer::NextDeadline(deadline, start, start + 3ms, budget);
    EXPECT_EQ(deadline, t0 + frame * budget);
  }
}

TEST_F(DeadlineTest, AHitchIsNotMadeUpWithABurst) {
  const Clock::time_point previous = t0 + 10ms;
  const Clock::time_point start = t0 + 200ms;  // a long frame
  EXPECT_EQ(FramePacer::NextDeadline(previous, start, start + 5ms, budget), start + budget);
}

TEST_F(DeadlineTest, AFrameJustOverBudgetStaysOnTheCadence) {
  const Clock::time_point previous = t0 + 10ms;
  // Done 4 ms late: the next deadline is still the cadence's, so the loop catches up.
  EXPECT_EQ(FramePacer::NextDeadline(previous, previous, previous + 14ms, budget), t0 + 20ms);
}

TEST(FramePacerTest, TheFirstFrameGetsTheFixedStep) {
  FramePacer pacer;
  EXPECT_FLOAT_EQ(pacer.MeasureDelta(), Time::kFixedStep);
  EXPECT_GE(pacer.MeasureDelta(), 0.0f);
}

}  // namespace
}  // namespace hr
