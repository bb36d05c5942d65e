// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/AnimationController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace hr::test {
namespace {

// Fires triggers, plays states and runs frames on one AnimationController, then reads back its
// state, clock, bools and trigger history. A trigger is looked up among the mappings first and
// otherwise names its state directly. The fixture's object is active from the start, so the
// controller already sits in its default state when a test begins. Members are built in
// declaration order, which the object and controller rely on: engine first.
class AnimatorTest : public ::testing::Test {
 protected:
  Engine engine;
  SceneObject& body = engine.CreateSceneObject("body");
  AnimationController& animator = body.Add<AnimationController>();
};

TEST_F(AnimatorTest, TriggersLeadToTheirStateUnlessMapped) {
  struct Step {
    std::string trigger;
    std::string state;  // expected afterwards
  };
  animator.MapTrigger("Crawl", "CrawlLoop");
  const Step steps[] = {
      {"Run", "Run"}, {"Crawl", "CrawlLoop"}, {"", "CrawlLoop"}, {"Run", "Run"}, {"Jump", "Jump"},
  };
  EXPECT_EQ(animator.currentState(), "Idle");
  for (const Step& step : steps) {
    animator.Fire(step.trigger);
    EXPECT_EQ(animator.currentState(), step.state) << "after \"" << step.trigger << "\"";
  }
  // The history keeps names as fired, not as mapped: Crawl stands here although the state it led
  // to was CrawlLoop.
  EXPECT_EQ(animator.triggerHistory(), (std::vector<std::string>{"Run", "Crawl", "Run", "Jump"}));
}

TEST_F(AnimatorTest, StateClockRunsOnScaledTimeAndRestartsOnEverySwitch) {
  engine.RunFrames(4, 0.25f);
  EXPECT_FLOAT_EQ(animator.stateTime(), 1.0f);
  animator.Play("Open");
  EXPECT_EQ(animator.stateTime(), 0.0f);
  engine.RunFrames(2, 0.25f);
  Time::setScale(0.0f);
  // At scale zero these two frames add nothing, so the clock reads 2 * 0.25 = 0.5 and not 1.0.
  engine.RunFrames(2, 0.25f);
  Time::setScale(1.0f);
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.5f);
  animator.Play("Open");
  EXPECT_EQ(animator.stateTime(), 0.0f) << "playing the current state starts it over";
  animator.Play("");
  EXPECT_EQ(animator.currentState(), "Open") << "an empty state plays nothing";
}

TEST_F(AnimatorTest, InitialStateSetBeforeWakingIsTheStartingState) {
  SceneObject& page = engine.CreateSceneObject("page");
  // A component added to an active object wakes inside Add, too early to set initialState;
  // switching the object off first leaves room for that.
  page.SetActive(false);
  AnimationController& built = page.Add<AnimationController>();
  built.initialState = "Close";
  page.SetActive(true);
  EXPECT_EQ(built.currentState(), "Close");
  built.Fire("Open");
  EXPECT_EQ(built.currentState(), "Open");
}

TEST_F(AnimatorTest, BoolsReadFalseUntilSet) {
  EXPECT_FALSE(animator.GetBool("OnGround"));
  animator.SetBool("OnGround", true);
  animator.SetBool("Falling", false);
  EXPECT_TRUE(animator.GetBool("OnGround"));
  EXPECT_EQ(animator.bools().size(), 2u);
  EXPECT_TRUE(animator.triggerHistory().empty()) << "a bool is not a trigger";
}

TEST_F(AnimatorTest, CopyCarriesStateAndMappings) {
  animator.MapTrigger("Crawl", "CrawlLoop");
  animator.Fire("Run");
  SceneObject& copy = engine.Copy(body);
  AnimationController* copied = copy.Get<AnimationController>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->currentState(), "Run");
  copied->Fire("Crawl");
  EXPECT_EQ(copied->currentState(), "CrawlLoop");
  // Firing on the copy has not moved the original: the two share no current state.
  EXPECT_EQ(animator.currentState(), "Run");
}

}  // namespace
}  // namespace hr::test
