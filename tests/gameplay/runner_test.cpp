// SPDX-License-Identifier: MIT
#include <limits>

#include "GameplayFixture.h"
#include "common/UserDataPrefs.h"
#include "gameplay/LockZone.h"
#include "gameplay/ReadyZone.h"
#include "platform/engine/AnimationController.h"
#include "platform/storage/Assets.h"

namespace gameplay_test {
namespace {

using W = WalkType;

class RunnerTest : public GameplayTest {
 protected:
  void StartRunning() {
    Boot();
    runner->StartRun();
  }
  // Puts the runner into a state the decision table reads.
  void Arrange(bool isRun, W now, bool needChange, bool isLock, W aim) {
    // The flags and the aim are written after ChangeToType, so the mode change cannot disturb
    // them. A countdown of 1.0 leaves the perfect window open, so a test that expects no bonus is
    // not passing merely because time ran out.
    runner->IsRun = isRun;
    runner->ChangeToType(now);
    runner->NeedChange = needChange;
    runner->IsLock = isLock;
    runner->AimType = aim;
    runner->PerfectCountdown = 1.0f;
  }
  hr::AnimationController& body() { return *runner->bodyAnimator(); }
};

// The fields from isRun to aim are the state handed to Arrange, pressed is the input, row is the
// number the runner must report for the decision, and the last three are the state expected
// afterwards.
struct PressCase {
  const char* what;
  bool isRun;
  W now;
  bool needChange;
  bool isLock;
  W aim;
  W pressed;
  int row;
  W nowAfter;
  bool lockAfter;
  bool needChangeAfter;
};

TEST_F(RunnerTest, PressesFollowTheDecisionTable) {
  // Two rows are easy to misread. An idle runner owes its aim even with needChange false, so
  // pressing Rope takes row 2. A lock does not block an owed change either: with needChange true
  // the right press still takes row 2, and row 6 or 7 applies only when nothing is owed.
  const PressCase cases[] = {
      {"not running", false, W::Run, true, false, W::Crawl, W::Crawl, 1, W::Run, false, true},
      {"owed, right", true, W::Run, true, false, W::Crawl, W::Crawl, 2, W::Crawl, true, false},
      {"idle owes the aim", true, W::Idle, false, false, W::Rope, W::Rope, 2, W::Rope, true, false},
      {"owed, wrong", true, W::Run, true, false, W::Crawl, W::Sneak, 3, W::Run, false, true},
      {"owed while locked", true, W::Run, true, true, W::Crawl, W::Crawl, 2, W::Crawl, true, false},
      {"free switch", true, W::Run, false, false, W::Run, W::Sneak, 4, W::Sneak, false, false},
      {"free, rope refused", true, W::Run, false, false, W::Run, W::Rope, 5, W::Run, false, false},
      {"free, climb refused", true, W::Crawl, false, false, W::Run, W::Climb, 5, W::Crawl, false,
       false},
      {"locked, aim not held", true, W::Sneak, false, true, W::Crawl, W::Crawl, 6, W::Sneak, true,
       false},
      {"locked, aim held", true, W::Crawl, false, true, W::Crawl, W::Crawl, 7, W::Crawl, true,
       false},
      {"locked, other", true, W::Crawl, false, true, W::Crawl, W::Sneak, 7, W::Crawl, true, false},
  };
  Boot();
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.what);
    Arrange(c.isRun, c.now, c.needChange, c.isLock, c.aim);
    // Cleared for each case, so the comparison with a one-element vector proves that a press
    // reports exactly one row, not just that the expected row is among them.
    presses.clear();
    runner->OrderChangeToType(static_cast<int>(c.pressed));
    EXPECT_EQ(presses, std::vector<int>{c.row});
    EXPECT_EQ(runner->NowType, c.nowAfter);
    EXPECT_EQ(runner->IsLock, c.lockAfter);
    EXPECT_EQ(runner->NeedChange, c.needChangeAfter);
  }
}

TEST_F(RunnerTest, WrongPressSchedulesASecondShockAndChangesNothing) {
  StartRunning();
  Arrange(true, W::Run, true, false, W::Crawl);
  runner->OrderChangeToType(static_cast<int>(W::Sneak));
  // The repeat is a named call waiting in the scheduler, so it can be checked right after the
  // press without running a frame. Mode and bonus must stay as they were, although Arrange left
  // the perfect window open.
  EXPECT_TRUE(engine.scheduler().IsCallPending(*runner, "Shock"));
  EXPECT_EQ(runner->NowType, W::Run);
  EXPECT_FLOAT_EQ(runner->SpeedBouns, 0.0f);
}

TEST_F(RunnerTest, PerfectWindowClosesAfterOnePointFiveSeconds) {
  struct Case {
    float wait;
    float bonus;
    bool trail;
  };
  // The waits bracket the 1.5 s window: a press after 1.4 s earns the 0.2 bonus, the trail and the
  // hint, while one after 1.6 s earns none of them. Both still change the mode and lock it.
  for (const Case c : {Case{1.4f, 0.2f, true}, Case{1.6f, 0.0f, false}}) {
    SCOPED_TRACE(c.wait);
    // On the second pass this pointer refers to a runner that was destroyed with the scene at the
    // end of the first, so it is cleared before a new one is set up.
    runner = nullptr;
    StartRunning();
    hr::SceneObject& zoneObject = engine.CreateSceneObject("zone");
    ReadyZone& zone = zoneObject.Add<ReadyZone>();
    zone.type = W::Sneak;  // not Crawl, which hides the trail again
    // The callback is called directly, without physics, so the window opens at a known moment and
    // the wait is measured from here.
    zone.OnZoneEnter(runnerBody());
    Seconds(c.wait);
    runner->OrderChangeToType(static_cast<int>(W::Sneak));
    EXPECT_NEAR(runner->SpeedBouns, c.bonus, 1e-6f);
    EXPECT_EQ(runner->tailing->activeFlag(), c.trail);
    EXPECT_EQ(control->PerfectHint->activeFlag(), c.trail);
    EXPECT_EQ(runner->NowType, W::Sneak);
    EXPECT_TRUE(runner->IsLock);
    // The scene is removed so that the next case boots a new one instead of inheriting the lock,
    // the bonus and the trail.
    engine.DestroyNow(*engine.Find("Scene"));
  }
}

TEST_F(RunnerTest, PressInTheModeAlreadyHeldLocksWithoutBonusOrTrigger) {
  StartRunning();
  Arrange(true, W::Crawl, true, false, W::Crawl);
  // The count is taken after Arrange, whose own mode change may add a trigger, so that a
  // difference can come only from the press.
  const auto triggers = body().triggerHistory().size();
  runner->OrderChangeToType(static_cast<int>(W::Crawl));
  EXPECT_FALSE(runner->NeedChange);
  EXPECT_TRUE(runner->IsLock);
  EXPECT_FLOAT_EQ(runner->SpeedBouns, 0.0f);
  EXPECT_EQ(body().triggerHistory().size(), triggers);
}

TEST_F(RunnerTest, LeavingTheReadyZoneInTheWrongModeStopsUntilTheRightPress) {
  StartRunning();
  // Bonus and trail are set by hand to values a stop has to undo; left at their defaults, the
  // checks below could pass without any clearing.
  runner->SpeedBouns = 0.2f;
  runner->tailing->SetActive(true);
  hr::SceneObject& zoneObject = engine.CreateSceneObject("zone");
  ReadyZone& zone = zoneObject.Add<ReadyZone>();
  zone.type = W::Sneak;
  std::vector<W> stops;
  const hr::Connection watch = RunSignals::stopped.Connect([&](W aim) { stops.push_back(aim); });
  zone.OnZoneEnter(runnerBody());
  zone.OnZoneExit(runnerBody());
  // The second exit finds the runner already idle and must not emit stopped again, which is why
  // the list holds a single Sneak.
  zone.OnZoneExit(runnerBody());
  EXPECT_EQ(stops, std::vector<W>{W::Sneak}) << "told once, not again while standing";
  EXPECT_EQ(runner->NowType, W::Idle);
  EXPECT_FLOAT_EQ(runner->Speed(), 0.0f);
  EXPECT_FLOAT_EQ(runner->SpeedBouns, 0.0f);
  EXPECT_FALSE(runner->tailing->activeFlag());
  const glm::vec3 stoppedAt = runner->transform().position();
  // Two seconds outlast the 1.5 s window opened on entry, so the right press below frees the
  // runner but earns no bonus.
  Seconds(2.0f);
  EXPECT_EQ(runner->transform().position(), stoppedAt);
  runner->OrderChangeToType(static_cast<int>(W::Sneak));
  EXPECT_EQ(runner->NowType, W::Sneak);
  EXPECT_FLOAT_EQ(runner->SpeedBouns, 0.0f) << "the window ran out while standing";
  Frames(1);
  EXPECT_GT(runner->transform().position().x, stoppedAt.x);
}

TEST_F(RunnerTest, ReadyZoneInTheRightModeLetsTheRunnerThrough) {
  StartRunning();
  hr::SceneObject& zoneObject = engine.CreateSceneObject("zone");
  ReadyZone& zone = zoneObject.Add<ReadyZone>();
  // StartRun leaves the runner in Run, which is what this zone asks for, so leaving it neither
  // changes the mode nor emits stopped.
  zone.type = W::Run;
  int stops = 0;
  const hr::Connection watch = RunSignals::stopped.Connect([&](W) { ++stops; });
  zone.OnZoneEnter(runnerBody());
  zone.OnZoneExit(runnerBody());
  EXPECT_EQ(runner->NowType, W::Run);
  EXPECT_EQ(stops, 0);
}

TEST_F(RunnerTest, LockedRopeHangsUntilTheEndThenRuns) {
  StartRunning();
  hr::SceneObject& zoneObject = engine.CreateSceneObject("zone");
  LockZone& zone = zoneObject.Add<LockZone>();
  zone.type = W::Rope;
  // The runner is already on the rope but unlocked, so the lock seen after entering can come only
  // from the zone.
  Arrange(true, W::Rope, false, false, W::Rope);
  zone.OnZoneEnter(runnerBody());
  EXPECT_TRUE(runner->IsLock);
  EXPECT_FALSE(body().GetBool("OnGround"));
  // Leaving a Rope zone does more than unlock: mode and aim both go back to Run and OnGround
  // becomes true again. Without that the runner would keep hanging where there is no rope.
  zone.OnZoneExit(runnerBody());
  EXPECT_EQ(runner->NowType, W::Run);
  EXPECT_EQ(runner->AimType, W::Run);
  EXPECT_FALSE(runner->IsLock);
  EXPECT_TRUE(body().GetBool("OnGround"));
}

TEST_F(RunnerTest, LockedCrawlKeepsCrawlingAfterItsEnd) {
  StartRunning();
  hr::SceneObject& zoneObject = engine.CreateSceneObject("zone");
  LockZone& zone = zoneObject.Add<LockZone>();
  zone.type = W::Crawl;
  Arrange(true, W::Crawl, false, false, W::Crawl);
  zone.OnZoneEnter(runnerBody());
  // Unlike Rope, Crawl is kept when its zone ends. The lock must be gone all the same, or the
  // switch to Sneak below would be refused.
  zone.OnZoneExit(runnerBody());
  EXPECT_EQ(runner->NowType, W::Crawl);
  // Between sections the player may change freely, except into Rope or Climb.
  runner->OrderChangeToType(static_cast<int>(W::Sneak));
  EXPECT_EQ(runner->NowType, W::Sneak);
}

TEST_F(RunnerTest, SpeedFollowsTheModeTableAndTheBonus) {
  struct Case {
    W mode;
    float bonus;
    float speed;
    float turn;
  };
  Boot();
  // Only Run and Climb carry a bonus. Read as a factor of 1.2 it gives 12.0 from 10 and 3.6 from
  // 3, so it scales with the mode's speed. The last column is the body's turn about y in degrees.
  const Case cases[] = {{W::Run, 0.2f, 12.0f, 0},   {W::Climb, 0.2f, 3.6f, 0},
                        {W::Crawl, 0.0f, 4.0f, 0},  {W::LeftCoverSneak, 0.0f, 6.0f, 90},
                        {W::Sneak, 0.0f, 3.0f, 45}, {W::Rope, 0.0f, 10.0f, 0}};
  for (const Case& c : cases) {
    // Going through Idle first makes every row a real mode change from the same state, so no speed
    // or turn is left over from the row before.
    runner->ChangeToType(W::Idle);
    runner->ChangeToType(c.mode);
    runner->SpeedBouns = c.bonus;
    EXPECT_NEAR(runner->Speed(), c.speed, 1e-4f) << WalkTypeName(c.mode);
    EXPECT_NEAR(runner->bodyAnimator()->transform().localEulerAngles().y, c.turn, 1e-3f);
  }
}

TEST_F(RunnerTest, RunningMovesAlongTheDirectionOfTravel) {
  StartRunning();
  const glm::vec3 from = runner->transform().position();
  Seconds(1.0f);
  EXPECT_NEAR(runner->transform().position().x - from.x, kSpeed, 1e-3f);
}

TEST_F(RunnerTest, LevelOneHintPulsesAfterFourAndAHalfSecondsOnly) {
  for (int level : {1, 2}) {
    SCOPED_TRACE(level);
    prefs->SetInt("Level", level);
    // The template names carry the level, so the second pass, C2 to E2, does not reuse names from
    // the first.
    SetTable({Recipe({&MakeTemplate("C" + std::to_string(level), SectionType::Plain)}),
              Recipe({&MakeTemplate("D" + std::to_string(level), SectionType::Plain)}),
              Recipe({&MakeTemplate("E" + std::to_string(level), SectionType::Plain)})});
    StartRunning();
    Arrange(true, W::Idle, true, false, W::Crawl);
    // Arrange leaves 1.0 here; 1.5 is the full window, as after a fresh zone entry. The checks at
    // 4.4 s and 4.6 s then bracket the moment the hint appears, which happens on level 1 only.
    runner->PerfectCountdown = 1.5f;
    Seconds(4.4f);
    EXPECT_EQ(control->actingButton(), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(control->actingButton() != nullptr, level == 1);
    // The press may catch the button in the middle of a pulse, so besides ending the hint it must
    // bring the scale back to exactly 1.
    runner->OrderChangeToType(static_cast<int>(W::Crawl));
    EXPECT_EQ(control->actingButton(), nullptr);
    EXPECT_EQ(control->Buttons[0]->transform().localScale(), glm::vec3(1.0f));
    engine.DestroyNow(*engine.Find("Scene"));
  }
}

TEST_F(RunnerTest, StartRunBuildsTheTrackOnceAndNotWhileOutOfGame) {
  Boot();
  // With isInGame false StartRun must have no effect at all: the runner stays put and no track
  // root is created.
  runner->isInGame = false;
  runner->StartRun();
  EXPECT_FALSE(runner->IsRun);
  EXPECT_EQ(control->root(), nullptr);
  runner->isInGame = true;
  runner->StartRun();
  // The root is remembered so that the repeated StartRun can be compared by address; a rebuilt
  // track would have a different object.
  hr::SceneObject* first = control->root();
  runner->StartRun();
  EXPECT_EQ(control->root(), first);
  EXPECT_TRUE(rival->IsRun);
  EXPECT_EQ(rival->NowType, W::Run);
  EXPECT_EQ(runner->NowType, W::Run);
  EXPECT_EQ(control->TempGem, 0);
}

TEST_F(RunnerTest, OnlyResetsAfterTheFirstOfferAnInterstitial) {
  Boot();
  // Booting already includes the first reset, so nothing may be pending yet; the explicit reset
  // below is the second and schedules the offer.
  EXPECT_FALSE(engine.scheduler().IsCallPending(*runner, "WaitShowInterstitial"));
  control->ResetLevel();
  EXPECT_TRUE(engine.scheduler().IsCallPending(*runner, "WaitShowInterstitial"));
}

TEST_F(RunnerTest, ResetFacesPlusXWithTheRivalBesideAndHidden) {
  Boot();
  // Moved away from the origin, so that the rival's x of 30 proves it is placed relative to the
  // runner, with z 4 as the distance between the lanes.
  runner->transform().setPosition({30, 0, 0});
  control->ResetLevel();
  EXPECT_NEAR(runner->transform().forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(runner->NowType, W::Idle);
  EXPECT_NEAR(rival->transform().position().z, 4.0f, 1e-5f);
  EXPECT_NEAR(rival->transform().position().x, 30.0f, 1e-5f);
  EXPECT_FALSE(rival->sceneObject().activeFlag());
  EXPECT_EQ(rival->AimType, W::Run);
}

TEST_F(RunnerTest, ARunLostOnARopeStartsTheNextLevelOnTheGround) {
  StartRunning();
  hr::SceneObject& zoneObject = engine.CreateSceneObject("zone");
  LockZone& zone = zoneObject.Add<LockZone>();
  zone.type = W::Rope;
  Arrange(true, W::Rope, false, false, W::Rope);
  // Both runners enter the rope and neither leaves it, so the zone's exit never puts OnGround
  // back. The reset has to do it for each of them.
  zone.OnZoneEnter(runnerBody());
  zone.OnZoneEnter(rivalBody());
  ASSERT_FALSE(body().GetBool("OnGround"));
  ASSERT_FALSE(rival->bodyAnimator()->GetBool("OnGround"));
  runner->Fail();
  control->ResetLevel();
  EXPECT_TRUE(body().GetBool("OnGround"));
  EXPECT_TRUE(rival->bodyAnimator()->GetBool("OnGround"));
}

TEST_F(RunnerTest, PassRaisesTheLevelByOneAndFailLeavesIt) {
  Boot();
  runner->StartRun();
  runner->ArriveFinalLine();
  EXPECT_EQ(control->NowLevel(), 2);
  EXPECT_FALSE(runner->isInGame);
  EXPECT_FALSE(rival->IsRun);
  EXPECT_EQ(rival->NowType, W::Idle);

  // The pass cleared isInGame, and StartRun does nothing while that is false, so a reset is needed
  // before the second run.
  control->ResetLevel();
  runner->StartRun();
  runner->Fail();
  EXPECT_EQ(control->NowLevel(), 2);
  EXPECT_TRUE(control->LevelFailUI->activeFlag());
  // LevelPassUI is active after a failure too, so its flag alone does not tell a pass from a fail;
  // LevelFailUI does.
  EXPECT_TRUE(control->LevelPassUI->activeFlag());
  EXPECT_FALSE(control->GameUI->activeFlag());
  EXPECT_FALSE(runner->IsRun);
}

}  // namespace
}  // namespace gameplay_test

namespace gameplay_test {
namespace {

TEST_F(RunnerTest, EquipChangeRetexturesTheCharacterAtOnce) {
  using Tandel::Client::Game::Common::UserDataPrefs;
  Boot();
  auto& body = *runner->meshRenderer;
  ASSERT_NE(body.material().mainTexture(), nullptr) << "skin 1 is put on at creation";
  EXPECT_EQ(body.material().mainTexture()->name(), "Skin_1");
  UserDataPrefs::UnlockItem(201);
  // No frame is run between this call and the checks, so the new texture has to be applied by the
  // change event itself.
  UserDataPrefs::SetNowEquipItemId(201);
  ASSERT_NE(body.material().mainTexture(), nullptr);
  EXPECT_EQ(body.material().mainTexture()->name(), "Skin_201");
  // The runner must draw with its own copy of the material. Writing the texture to bodyMaterial
  // would retexture whatever else uses it.
  EXPECT_EQ(bodyMaterial->mainTexture(), nullptr) << "only this body's own material";
}

// An edited save once drew the runner with no texture at all.
TEST_F(RunnerTest, AnIdThatNamesNoSkinWearsTheDefaultOneAndADestroyedRunnerIgnoresTheEvent) {
  using Tandel::Client::Game::Common::UserDataPrefs;
  Boot();
  const auto fallback = hr::Assets::Load<hr::Texture2D>("Texture/Charactor/Skin_1");
  ASSERT_NE(fallback, nullptr);
  // Besides two ids without a skin, the largest and smallest int are tried, because an id read
  // from a save can hold any value.
  for (const int id : {999, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(id);
    UserDataPrefs::UnlockItem(id);
    UserDataPrefs::SetNowEquipItemId(id);
    // This compares texture pointers, so it relies on Load giving the same object for the same
    // path while fallback keeps it alive.
    EXPECT_EQ(runner->meshRenderer->material().mainTexture(), fallback);
    EXPECT_EQ(UserDataPrefs::GetNowEquipItemId(), id) << "the save keeps what it holds";
  }
  // A real skin after the bad ids shows that falling back does not leave the runner stuck on the
  // default.
  UserDataPrefs::UnlockItem(5);
  UserDataPrefs::SetNowEquipItemId(5);
  EXPECT_EQ(runner->meshRenderer->material().mainTexture(),
            hr::Assets::Load<hr::Texture2D>("Texture/Charactor/Skin_5"));
  engine.DestroyNow(*engine.Find("Scene"));
  UserDataPrefs::SetNowEquipItemId(1);  // the listener stays registered; it must not crash
}

}  // namespace
}  // namespace gameplay_test
