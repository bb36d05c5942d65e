// SPDX-License-Identifier: MIT
// The frame statistics: counted at each frame's end, the median and the 99th percentile by
// nearest rank, and the first frame timed from the program's start.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "app/FrameStats.h"
#include "platform/engine/Engine.h"

namespace app_test {
namespace {

TEST(FrameStatsTest, CountsEveryFrameAndTimesTheFirstFromTheStart) {
  const auto start = app::FrameStats::Clock::now() - std::chrono::milliseconds(250);
  hr::Engine engine;
  app::FrameStats& stats = engine.Install<app::FrameStats>(start);
  EXPECT_EQ(stats.medianMillis(), 0.0);
  EXPECT_EQ(stats.firstFrameSeconds(), 0.0);
  engine.RunFrames(1);
  EXPECT_EQ(stats.frames(), 1);
  EXPECT_GE(stats.firstFrameSeconds(), 0.25);
  EXPECT_EQ(stats.p99Millis(), 0.0) << "one frame has no frame time yet";
  // Ninety-nine quick frames and one that sleeps: the median is a quick one, the 99th
  // percentile of the hundred gaps still a quick one, and the slow one shows above it.
  for (int i = 0; i < 99; ++i) engine.RunFrames(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  engine.RunFrames(1);
  EXPECT_EQ(stats.frames(), 101);
  EXPECT_LT(stats.medianMillis(), 5.0);
  EXPECT_LT(stats.p99Millis(), 30.0);
  std::ostringstream line;
  stats.Print(line);
  EXPECT_EQ(line.str().rfind("hushrun: frame stats: 101 frames, median ", 0), 0u) << line.str();
}

}  // namespace
}  // namespace app_test
