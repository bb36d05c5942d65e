// SPDX-License-Identifier: MIT
#include <cmath>
#include <cstring>

#include "GameplayFixture.h"
#include "gameplay/CutScenePlayer.h"
#include "gameplay/FinalLine.h"
#include "gameplay/Gold.h"
#include "gameplay/StairChange.h"

namespace gameplay_test {
namespace {

using W = WalkType;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ZonesTest : public GameplayTest {};

TEST_F(ZonesTest, WalkTypeComesFromTheKindAndIsComputedOnce) {
  const std::pair<SectionType, W> cases[] = {
      {SectionType::Plain, W::Crawl},    {SectionType::NarrowGround, W::LeftCoverSneak},
      {SectionType::Rope, W::Rope},      {SectionType::PoliceWatch, W::Sneak},
      {SectionType::Stairs, W::Climb},   {SectionType::Wall, W::Crawl},
      {SectionType::Mount, W::Crawl},    {SectionType::StartPoint, W::Crawl},
      {SectionType::FinalLine, W::Crawl}};
  for (const auto& [kind, mode] : cases) {
    SectionGround& piece = MakeTemplate(std::string(SectionTypeName(kind)) + "_t", kind);
    EXPECT_EQ(piece.walkType(), mode) << SectionTypeName(kind);
    // Type is changed after the first call, so a walkType computed anew would turn to Rope. Only
    // the Rope row cannot show the difference.
    piece.Type = SectionType::Rope;
    EXPECT_EQ(piece.walkType(), mode) << "cached";
  }
}

TEST_F(ZonesTest, StairTurnsTheDirectionAndSnapsTheRunnerOntoIt) {
  Boot();
  runner->StartRun();
  hr::SceneObject& object = engine.CreateSceneObject("stairs");
  object.transform().setPosition({5, 2, 0});
  StairChange& stairs = object.Add<StairChange>();
  // This has length 1.414, so normalising gives 0.7071 on both axes.
  stairs.Direction = {1, 1, 0};
  // OnCreate ran when the component was added to the active object; normalise it now.
  stairs.OnCreate();
  stairs.OnZoneEnter(runnerBody());
  EXPECT_NEAR(runner->MoveDirection.x, 0.7071f, 1e-4f);
  EXPECT_NEAR(runner->MoveDirection.y, 0.7071f, 1e-4f);
  EXPECT_EQ(runner->transform().position(), glm::vec3(5, 2, 0));
  const float speed = runner->Speed();
  const glm::vec3 before = runner->transform().position();
  Frames(1);
  // One frame covers speed / 60 only if the direction has length 1; left at {1, 1, 0} it would
  // carry the runner 1.414 times as far.
  EXPECT_NEAR(glm::distance(runner->transform().position(), before), speed / 60.0f, 1e-4f);

  hr::SceneObject& flat = engine.CreateSceneObject("zero");
  StairChange& zero = flat.Add<StairChange>();
  // A zero vector has no direction, and dividing by its length would give NaN, which would spread
  // into the position of a runner that touched it. It has to stay zero.
  zero.Direction = {0, 0, 0};
  zero.OnCreate();
  EXPECT_EQ(zero.Direction, glm::vec3(0.0f));
}

TEST_F(ZonesTest, CoinsShowOneDrawInThreeAndCountEveryTouchOfEitherRunner) {
  Boot();
  hr::SceneObject& shown = engine.CreateSceneObject("shown");
  // A pickup hides the coin's child and leaves the coin object active, so the coin needs a child
  // here for the check below.
  engine.CreateSceneObject("mesh", &shown.transform());
  Gold& coin = shown.Add<Gold>();
  hr::SceneObject& hidden = engine.CreateSceneObject("hidden");
  hidden.Add<Gold>();
  // One draw per coin, taken in order of creation: 30 is the last value that shows a coin, 31 the
  // first that hides it.
  hr::Random::Script({30, 31});
  Frames(1);
  EXPECT_TRUE(shown.activeFlag());
  EXPECT_FALSE(hidden.activeFlag());
  // Settled before the reading, so that turns still waiting are not counted and the difference is
  // one frame's single degree.
  engine.looks().Settle();
  const float before = shown.transform().eulerAngles().y;
  Frames(1);
  engine.looks().Settle();
  EXPECT_NEAR(shown.transform().eulerAngles().y - before, 1.0f, 1e-3f);

  control->TempGem = 0;
  coin.OnZoneEnter(rivalBody());
  EXPECT_EQ(control->TempGem, 1) << "the rival's pickups count for the player's run";
  EXPECT_FALSE(shown.transform().GetChild(0).sceneObject().activeFlag());
  EXPECT_TRUE(shown.activeFlag());
  // The coin stays active after the rival's touch, so the second runner still counts and the total
  // goes from 1 to 2.
  coin.OnZoneEnter(runnerBody());
  EXPECT_EQ(control->TempGem, 2);

  hr::SceneObject& stranger = engine.CreateSceneObject("stranger");
  coin.OnZoneEnter(stranger.Add<hr::Collider>());
  EXPECT_EQ(control->TempGem, 2) << "untagged colliders collect nothing";
}

// Nobody looks at a coin headless; one looked at late turns as far as one looked at every
// frame, to the bit, and a hidden one stays as it was.
TEST_F(ZonesTest, ACoinLookedAtLateShowsTheTurnOfOneLookedAtEveryFrame) {
  Boot();
  // The two draws of 5 show the first two coins; 60 is above the limit of 30 and hides the third.
  hr::Random::Script({5, 5, 60});
  hr::SceneObject& watched = engine.CreateSceneObject("watched");
  Gold& eye = watched.Add<Gold>();
  hr::SceneObject& late = engine.CreateSceneObject("late");
  late.Add<Gold>();
  hr::SceneObject& hidden = engine.CreateSceneObject("hidden");
  hidden.Add<Gold>();
  const glm::quat placed = hidden.transform().rotation();
  for (int frame = 0; frame < 200; ++frame) {
    Frames(1);
    eye.OnSettleLook();  // looked at every frame, as in a window
  }
  // Read before settling, to prove that the late coin really had its 200 steps outstanding;
  // otherwise the bitwise match would show nothing.
  const glm::quat unsettled = late.transform().rotation();
  engine.looks().Settle();
  const glm::quat a = watched.transform().rotation();
  const glm::quat b = late.transform().rotation();
  // The bytes are compared because the two coins must agree exactly; a tolerance would hide
  // rounding that depends on how often a coin is settled.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  EXPECT_NE(unsettled, b) << "the steps wait for someone to look";
  EXPECT_EQ(hidden.transform().rotation(), placed);
  // 200 frames at one degree each make 200 degrees. The absolute value is needed because a
  // quaternion and its negative describe the same rotation.
  EXPECT_NEAR(std::fabs(glm::dot(a, hr::Transform::FromEuler({0.0f, 200.0f, 0.0f}))), 1.0f, 1e-5f);
}

TEST_F(ZonesTest, PlayerAtTheFinishPassesAndTheRivalThereFails) {
  Boot();
  hr::SceneObject& object = engine.CreateSceneObject("finish");
  FinalLine& line = object.Add<FinalLine>();
  runner->StartRun();
  line.OnZoneEnter(runnerBody());
  EXPECT_EQ(control->NowLevel(), 2);
  EXPECT_EQ(runner->AimType, W::Idle);
  EXPECT_FALSE(rival->IsRun);

  control->ResetLevel();
  runner->StartRun();
  line.OnZoneEnter(rivalBody());
  EXPECT_EQ(rival->AimType, W::Idle);
  // The level was raised to 2 by the pass above and must stay there, since the rival's arrival is
  // a loss.
  EXPECT_EQ(control->NowLevel(), 2);
  EXPECT_FALSE(runner->IsRun);
  EXPECT_TRUE(control->LevelFailUI->activeFlag());
}

// A cut-scene player as the layer above the run provides one.
class FinishScene final : public hr::Behaviour<FinishScene, CutScenePlayer> {};

TEST_F(ZonesTest, ThePlayerAtTheFinishStartsTheLinesOwnCutSceneAndTheRivalDoesNot) {
  Boot();
  hr::SceneObject& object = engine.CreateSceneObject("finish");
  FinalLine& line = object.Add<FinalLine>();
  FinishScene& scene = object.Add<FinishScene>();
  // A second player on another object shows that the line starts the one beside it and not just
  // the first one in the scene.
  FinishScene& elsewhere = engine.CreateSceneObject("elsewhere").Add<FinishScene>();
  runner->StartRun();
  // The rival goes first, while IsPlay is still false; after the player's arrival the check could
  // not tell who started the scene.
  line.OnZoneEnter(rivalBody());
  EXPECT_FALSE(scene.IsPlay);
  control->ResetLevel();
  runner->StartRun();
  line.OnZoneEnter(runnerBody());
  EXPECT_TRUE(scene.IsPlay);
  EXPECT_FALSE(elsewhere.IsPlay);
  EXPECT_EQ(control->NowLevel(), 2) << "passed as it would be without a scene";
}

TEST_F(ZonesTest, ATieAtTheFinishEndsTheRunOnceForWhicheverIsHandledFirst) {
  Boot();
  FinalLine& line = engine.CreateSceneObject("finish").Add<FinalLine>();
  runner->StartRun();
  // Whoever is handled first decides the run. Here the pass raises the level to 2 and the rival's
  // later arrival changes nothing; in the second half the failure comes first and the level stays
  // at 2.
  line.OnZoneEnter(runnerBody());
  line.OnZoneEnter(rivalBody());
  EXPECT_EQ(control->NowLevel(), 2);
  EXPECT_FALSE(control->LevelFailUI->activeFlag()) << "a passed level is not failed as well";

  control->ResetLevel();
  runner->StartRun();
  line.OnZoneEnter(rivalBody());
  line.OnZoneEnter(runnerBody());
  EXPECT_EQ(control->NowLevel(), 2) << "a failed level is not passed as well";
  EXPECT_TRUE(control->LevelFailUI->activeFlag());
}

TEST_F(ZonesTest, AWholeTrackRunsThroughItsZonesWithPhysics) {
  // Start 4 units, then the finish line 1 unit into the finish piece.
  AddFinishLine();
  SetTable({Recipe({}), Recipe({}, 0)});
  Boot();
  // At 1 unit per second the rival covers about 1 of the 5 units in the time given, so it cannot
  // reach the line first and turn the pass into a failure.
  rival->BasicSpeed = 1.0f;
  runner->StartRun();
  // The zone callback is not called by hand here: movement and physics have to bring the runner
  // into the line.
  Seconds(1.0f);
  EXPECT_FALSE(runner->IsRun) << "the finish line 5 units on was reached within a second";
  EXPECT_EQ(control->NowLevel(), 2);
}

}  // namespace
}  // namespace gameplay_test
