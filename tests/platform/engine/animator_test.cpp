// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace hr::test {
namespace {

// Drives an Animator through named states by trigger, by direct play, by starting state and by
// copying its object. Each test gets a fresh engine, body and animator, built in that order
// because each initializer uses the member before it. The body is active, so its animator has
// already woken when a test begins; a test that must configure one before it wakes builds a
// second, inactive object.
class AnimatorTest : public ::testing::Test {
 protected:
  Engine engine;
  GameObject& body = engine.CreateGameObject("body");
  Animator& animator = body.AddComponent<Animator>();
};

TEST_F(AnimatorTest, TriggersLeadToTheirStateUnlessMapped) {
  struct Step {
    std::string trigger;
    std::string state;  // expected afterwards
  };
  animator.MapTrigger("Crawl", "CrawlLoop");
  // The state carries over between steps. The empty trigger leaves "CrawlLoop" playing and is not
  // recorded, so five steps leave four history entries, under trigger names rather than mapped
  // states.
  const Step steps[] = {
      {"Run", "Run"}, {"Crawl", "CrawlLoop"}, {"", "CrawlLoop"}, {"Run", "Run"}, {"Jump", "Jump"},
  };
  EXPECT_EQ(animator.currentState(), "Idle");
  for (const Step& step : steps) {
    animator.SetTrigger(step.trigger);
    EXPECT_EQ(animator.currentState(), step.state) << "after \"" << step.trigger << "\"";
  }
  EXPECT_EQ(animator.triggerHistory(), (std::vector<std::string>{"Run", "Crawl", "Run", "Jump"}));
}

TEST_F(AnimatorTest, StateClockRunsOnScaledTimeAndRestartsOnEverySwitch) {
  engine.RunFrames(4, 0.25f);
  EXPECT_FLOAT_EQ(animator.stateTime(), 1.0f);
  animator.Play("Open");
  EXPECT_EQ(animator.stateTime(), 0.0f);
  engine.RunFrames(2, 0.25f);
  // The two frames at scale zero add nothing, leaving 2 x 0.25 = 0.5 since the switch.
  Time::setTimeScale(0.0f);
  engine.RunFrames(2, 0.25f);
  Time::setTimeScale(1.0f);
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.5f);
  animator.Play("Open");
  EXPECT_EQ(animator.stateTime(), 0.0f) << "playing the current state starts it over";
  animator.Play("");
  EXPECT_EQ(animator.currentState(), "Open") << "an empty state plays nothing";
}

TEST_F(AnimatorTest, InitialStateSetBeforeWakingIsTheStartingState) {
  GameObject& page = engine.CreateGameObject("page");
  // Deactivating first delays waking, so initialState can still be set before it is read.
  page.SetActive(false);
  Animator& built = page.AddComponent<Animator>();
  built.initialState = "Close";
  page.SetActive(true);
  EXPECT_EQ(built.currentState(), "Close");
  built.SetTrigger("Open");
  EXPECT_EQ(built.currentState(), "Open");
}

TEST_F(AnimatorTest, BoolsReadFalseUntilSet) {
  EXPECT_FALSE(animator.GetBool("OnGround"));
  animator.SetBool("OnGround", true);
  // Storing false still creates an entry, hence the size of two.
  animator.SetBool("Falling", false);
  EXPECT_TRUE(animator.GetBool("OnGround"));
  EXPECT_EQ(animator.bools().size(), 2u);
  EXPECT_TRUE(animator.triggerHistory().empty()) << "a bool is not a trigger";
}

TEST_F(AnimatorTest, CopyCarriesStateAndMappings) {
  animator.MapTrigger("Crawl", "CrawlLoop");
  animator.SetTrigger("Run");
  GameObject& copy = engine.Instantiate(body);
  Animator* copied = copy.GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->currentState(), "Run");
  // The mapping was made only on the original, so reaching "CrawlLoop" proves it was copied.
  copied->SetTrigger("Crawl");
  EXPECT_EQ(copied->currentState(), "CrawlLoop");
  EXPECT_EQ(animator.currentState(), "Run");
}

}  // namespace
}  // namespace hr::test
