// SPDX-License-Identifier: MIT
#include "GameplayFixture.h"
#include "gameplay/LockZone.h"
#include "gameplay/ReadyZone.h"
#include "platform/engine/AnimationController.h"

namespace gameplay_test {
namespace {

using W = WalkType;

// Tests how the rival reacts to zones: a ready zone tells it which mode comes next and starts a
// reaction clock, and a locked zone stops it if it is in the wrong mode. Enter and exit are called
// directly with the rival's body, so no track position matters. Scripted draws fix the clock, and
// frames run it down.
class RivalTest : public GameplayTest {
 protected:
  void Running() {
    Boot();
    runner->StartRun();
  }
  ReadyZone& Ready(W mode) {
    auto& zone = engine.CreateSceneObject("ready").Add<ReadyZone>();
    zone.type = mode;
    return zone;
  }
  LockZone& Lock(W mode) {
    auto& zone = engine.CreateSceneObject("lock").Add<LockZone>();
    zone.type = mode;
    return zone;
  }
};

// Clock = (draw - Brain) * BasicSillyTime * difficulty. The first case is (0.9 - 0.5) * 2 * 2 =
// 1.6, and a draw below Brain gives a negative clock.
TEST_F(RivalTest, ReactionClockIsTheDrawLessBrainTimesDelayTimesDifficulty) {
  struct Case {
    float r, brain, basic, difficulty, clock;
  };
  const Case cases[] = {{0.9f, 0.5f, 2.0f, 2.0f, 1.6f},
                        {0.2f, 0.5f, 2.0f, 2.0f, -1.2f},
                        {1.0f, 0.0f, 1.5f, 1.0f, 1.5f},
                        {0.0f, 1.0f, 1.0f, 1.0f, -1.0f},
                        {0.5f, 0.41f, 1.64f, 2.0f, 0.2952f}};
  Boot();
  for (const Case& c : cases) {
    rival->Brain = c.brain;
    rival->BasicSillyTime = c.basic;
    hr::Random::Script({c.r});
    rival->SetSillyClock(c.difficulty);
    EXPECT_NEAR(rival->sillyClock(), c.clock, 1e-5f);
  }
}

TEST_F(RivalTest, SwitchesOnTheFrameItsClockDropsBelowZero) {
  Running();
  rival->Brain = 0.0f;
  rival->BasicSillyTime = 0.01f;
  hr::Random::Script({1.0f});
  Ready(W::Crawl).OnZoneEnter(rivalBody());  // clock 0.02
  // The first frame leaves 0.004 on the clock, the second takes it to -0.012 and triggers the
  // change.
  Frames(1, 0.016f);
  EXPECT_EQ(rival->NowType, W::Run);
  Frames(1, 0.016f);
  EXPECT_EQ(rival->NowType, W::Crawl);
  EXPECT_TRUE(rival->NeedChange);
}

TEST_F(RivalTest, FullBrainReactsOnItsNextFrame) {
  Running();
  // With Brain at 1, a draw between 0 and 1 cannot give a positive clock, so no script is needed.
  // The change still waits for a frame.
  rival->Brain = 1.0f;
  rival->BasicSillyTime = 5.0f;
  Ready(W::Sneak).OnZoneEnter(rivalBody());
  EXPECT_EQ(rival->NowType, W::Run);
  Frames(1);
  EXPECT_EQ(rival->NowType, W::Sneak);
}

TEST_F(RivalTest, LateRivalStopsAtTheReadyZoneExitAndGoesOnOnceItReacts) {
  Running();
  rival->Brain = 0.0f;
  rival->BasicSillyTime = 1.0f;
  hr::Random::Script({0.5f});
  ReadyZone& zone = Ready(W::Climb);
  zone.OnZoneEnter(rivalBody());  // clock 1 s
  Seconds(0.5f);
  zone.OnZoneExit(rivalBody());
  EXPECT_EQ(rival->NowType, W::Idle);
  const float x = rival->transform().position().x;
  // Of the 1 second, 0.5 was left at the exit; 0.1 remains after this wait, and the next one uses
  // it up.
  Seconds(0.4f);
  EXPECT_EQ(rival->NowType, W::Idle) << "the clock keeps counting while it stands";
  EXPECT_FLOAT_EQ(rival->transform().position().x, x);
  Seconds(0.2f);
  EXPECT_EQ(rival->NowType, W::Climb);
}

TEST_F(RivalTest, ReadyZoneInItsCurrentModeOwesNothing) {
  Running();
  ReadyZone& zone = Ready(W::Run);
  zone.OnZoneEnter(rivalBody());
  // No change was due, so leaving must not stop the rival as if it were late.
  zone.OnZoneExit(rivalBody());
  EXPECT_EQ(rival->NowType, W::Run);
}

TEST_F(RivalTest, LockedZoneInTheWrongModeStopsAndItsEndDrawsAFreshClockBeforeReaiming) {
  Running();
  rival->Brain = 0.0f;
  rival->BasicSillyTime = 1.0f;
  // It aims for the rope but is still running, and that mismatch makes the locked zone stop it.
  rival->AimType = W::Rope;
  LockZone& zone = Lock(W::Rope);
  zone.OnZoneEnter(rivalBody());
  EXPECT_EQ(rival->NowType, W::Idle);
  EXPECT_TRUE(rival->IsLock);
  hr::Random::Script({0.3f});
  zone.OnZoneExit(rivalBody());
  EXPECT_NEAR(rival->sillyClock(), 0.3f, 1e-6f) << "difficulty 1 at a locked zone's end";
  EXPECT_EQ(rival->AimType, W::Run);
  EXPECT_FALSE(rival->IsLock);
  EXPECT_FALSE(rival->NeedChange);
}

TEST_F(RivalTest, RopeAndClimbAreLeftAtOnceAtTheLockedZonesEnd) {
  Running();
  for (W mode : {W::Rope, W::Climb, W::Crawl}) {
    // Put in the zone's own mode first, so that entering does not stop it.
    rival->ChangeToType(mode);
    rival->AimType = mode;
    LockZone& zone = Lock(mode);
    zone.OnZoneEnter(rivalBody());
    // This draw gives a clock of 1 second and no frame runs, so the change to Run on rope and
    // climb cannot come from the clock. Crawl has to wait for it.
    hr::Random::Script({1.0f});
    rival->Brain = 0.0f;
    rival->BasicSillyTime = 1.0f;
    zone.OnZoneExit(rivalBody());
    EXPECT_EQ(rival->NowType, mode == W::Crawl ? W::Crawl : W::Run) << WalkTypeName(mode);
  }
  EXPECT_TRUE(rival->animator->GetBool("OnGround"));
}

TEST_F(RivalTest, SameModeSetsNoTriggerAndNotRunningFreezesEverything) {
  Boot();
  const auto triggers = rival->animator->triggerHistory().size();
  rival->ResetLevel();
  EXPECT_EQ(rival->animator->triggerHistory().size(), triggers);
  // Made active and set to Run, so that only IsRun can be what holds it still.
  rival->sceneObject().SetActive(true);
  rival->ChangeToType(W::Run);
  rival->IsRun = false;
  const glm::vec3 at = rival->transform().position();
  Seconds(1.0f);
  EXPECT_EQ(rival->transform().position(), at);
  EXPECT_FLOAT_EQ(rival->Speed(), kSpeed) << "never a bonus for the rival";
}

}  // namespace
}  // namespace gameplay_test
