// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/ScreenShake.h"

namespace hr {
namespace {

class ScreenShakeTest : public ::testing::Test {
 protected:
  ScreenShakeTest() { ScreenShake::Reset(); }
  ~ScreenShakeTest() override {
    ScreenShake::Reset();
    Time::setScale(1.0f);
  }
  float Size() const { return glm::length(ScreenShake::Offset()); }

  Engine engine;
};

TEST_F(ScreenShakeTest, JoltsWithinItsAmplitudeAndSettlesAfterItsTimeEvenWhilePaused) {
  EXPECT_EQ(Size(), 0.0f);
  ScreenShake::Start();
  Time::setScale(0.0f);  // the settings window pauses the game; the view still settles
  float largest = 0.0f;
  for (int frame = 0; frame < 11; ++frame) {  // 0.183 s
    engine.Tick();
    largest = std::max(largest, Size());
    EXPECT_LE(Size(), ScreenShake::kDefaultAmplitude + 1e-6f);
  }
  EXPECT_GT(largest, ScreenShake::kDefaultAmplitude * 0.3f);
  engine.RunFrames(2);  // past 0.2 s
  EXPECT_FALSE(ScreenShake::active());
  EXPECT_EQ(Size(), 0.0f);
}

TEST_F(ScreenShakeTest, AWeakShakeDoesNotCutAStrongOneShortAndBadSizesAreIgnored) {
  ScreenShake::Start(1.0f, 1.0f);
  engine.RunFrames(6);  // 0.1 s: the strong one is still at 0.81 of its size
  ScreenShake::Start(0.05f, 0.2f);
  ScreenShake::Start(-1.0f, 0.2f);
  ScreenShake::Start(0.05f, 0.0f);
  engine.RunFrames(30);  // 0.6 s: the weak one would long be over
  EXPECT_TRUE(ScreenShake::active());
}

}  // namespace
}  // namespace hr
