// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/web/FrameBudget.h"

namespace hr {
namespace {

constexpr float kOnTime = 1.0f / 60.0f;
constexpr float kMissed = 2.0f / 60.0f;

// Feeds one stretch of frames, `missed` of them a display frame late; whether the ratio stepped.
bool Stretch(FrameBudget& budget, int missed, float late = kMissed) {
  bool stepped = false;
  for (int i = 0; i < FrameBudget::kStretch; ++i)
    stepped |= budget.Note(i < missed ? late : kOnTime);
  return stepped;
}

TEST(FrameBudgetTest, KeepsTheDevicesRatioWhileFramesKeepTime) {
  FrameBudget budget(3.0f);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(Stretch(budget, FrameBudget::kMissesAllowed));
  EXPECT_FLOAT_EQ(budget.ratio(), 3.0f);
}

TEST(FrameBudgetTest, StepsDownAfterAStretchThatMissesTooOftenAndStopsAtTheFloor) {
  FrameBudget budget(3.0f);
  EXPECT_TRUE(Stretch(budget, FrameBudget::kMissesAllowed + 1));
  EXPECT_FLOAT_EQ(budget.ratio(), 3.0f * FrameBudget::kStep);
  EXPECT_EQ(budget.lastMisses(), FrameBudget::kMissesAllowed + 1);
  // Each stretch is judged on its own: the misses of the last one are not carried over.
  EXPECT_FALSE(Stretch(budget, 0));
  for (int i = 0; i < 10; ++i) Stretch(budget, FrameBudget::kStretch);
  EXPECT_FLOAT_EQ(budget.ratio(), FrameBudget::kFloor);
  // Good frames later do not climb back.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(Stretch(budget, 0));
  EXPECT_FLOAT_EQ(budget.ratio(), FrameBudget::kFloor);
}

TEST(FrameBudgetTest, StallsSayNothingAboutTheFillRate) {
  FrameBudget budget(3.0f);
  // The page hidden, content loading: every frame long, none of them counted.
  EXPECT_FALSE(Stretch(budget, FrameBudget::kStretch, FrameBudget::kStallSeconds));
  EXPECT_FLOAT_EQ(budget.ratio(), 3.0f);
  EXPECT_FALSE(Stretch(budget, 0));
}

TEST(FrameBudgetTest, ALowRatioIsNeverRaisedNorLowered) {
  for (const float device : {1.0f, FrameBudget::kFloor}) {
    FrameBudget budget(device);
    EXPECT_FALSE(Stretch(budget, FrameBudget::kStretch));
    EXPECT_FLOAT_EQ(budget.ratio(), device) << device;
  }
}

}  // namespace
}  // namespace hr
