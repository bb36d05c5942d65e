// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/sdk/NotchHelper.h"

namespace hr {
namespace {

// Follows a notch helper up to the frame its answer appears: one that never gathers stays without
// an answer however many frames pass, while one that gathered gives the configured string after
// kFramesUntilReady frames.
TEST(NotchHelperTest, AnswersTheConfiguredStringOnlyAFewFramesAfterTheGather) {
  NotchHelper::Reset();
  Engine engine;
  NotchHelper idle;
  EXPECT_EQ(idle.GetNotchInfo(), "") << "asked before gathering";
  engine.RunFrames(10);
  EXPECT_EQ(idle.GetNotchInfo(), "");

  NotchHelper::Configure("1_0,0,1080,80");
  NotchHelper helper;
  helper.Gather();
  for (std::int64_t frame = 0; frame < NotchHelper::kFramesUntilReady; ++frame) {
    EXPECT_EQ(helper.GetNotchInfo(), "") << "frame " << frame;
    engine.Tick();
  }
  EXPECT_EQ(helper.GetNotchInfo(), "1_0,0,1080,80");
  // The idle helper counts as made, but not as a gather.
  EXPECT_EQ(NotchHelper::helpersMade(), 2);
  EXPECT_EQ(NotchHelper::gathers(), 1);
  NotchHelper::Reset();
  EXPECT_EQ(NotchHelper::configuredAnswer(), NotchHelper::kNoNotch);
}

}  // namespace
}  // namespace hr
