// SPDX-License-Identifier: MIT
// The cut-scene player: the director's clock and orders, and the actors' walk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene/DramaScript.h"
#include "cutscene/TempScriptControl.h"
#include "gameplay/GameController.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/render/Camera.h"

namespace cutscene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Exact in binary, so that the clock meets a delay exactly; the longest frame the engine takes.
constexpr float kQuarter = 0.25f;
// Has no exact binary form, so sums of it can land just beside a round number. Orders that are
// carried out at this step all have a delay of zero; the tests that need the clock to equal a
// delay step by kQuarter.
constexpr float kFrame = 1.0f / 60.0f;

// One order as it was carried out. The frame is the engine's frame count at the moment of the
// signal, and the defaulted comparison lets ElementsAre check whole records, order included.
struct Carried {
  std::int64_t frame;
  std::string actor;
  std::string state;
  friend bool operator==(const Carried&, const Carried&) = default;
};

void PrintTo(const Carried& c, std::ostream* os) {
  *os << "{frame " << c.frame << ", " << c.actor << ", " << c.state << "}";
}

// Puts actors and a director together by hand, without content files, and records every order the
// director signals. A test fills in the scripts, sets IsPlay, steps the engine with Frames and
// then compares the carried list with what it expects. The actors' own walking is tested with the
// same fixture, partly by calling MoveTo directly.
class CutSceneTest : public ::testing::Test {
 protected:
  CutSceneTest() {
    hr::Debug::SetConsoleEnabled(false);
    engine.Install<hr::Physics>();
    // The signal is static and shared by all directors, so one connection hears every scene in the
    // test.
    watch = DramaScript::orderCarriedOut.Connect(
        [this](const DramaScript&, const TempScriptControl& actor, const DoThisAt& order) {
          carried.push_back({hr::Time::frameCount(), actor.sceneObject().name(), order.Animator});
        });
  }
  // Both Instance references are static and would carry over into the next test. The destructor
  // body runs before the members are destroyed, so they are cleared while the engine still exists.
  ~CutSceneTest() override {
    TestControl::Instance.Reset();
    GameController::Instance.Reset();
  }

  // A person with a trigger body and an animated figure, standing at `at`.
  TempScriptControl& Actor(const std::string& name, glm::vec3 at = glm::vec3(0.0f)) {
    hr::SceneObject& object = engine.CreateSceneObject(name);
    object.transform().setPosition(at);
    auto& body = object.Add<hr::Collider>();
    // Half of the height 1.8, so the box reaches from the feet at 0 up to 1.8.
    body.center = {0.0f, 0.9f, 0.0f};
    body.size = {0.6f, 1.8f, 0.6f};
    body.isBody = true;
    body.isTrigger = false;
    // The animation controller sits on a child, as on a real figure, so the actor has to look for
    // it below itself.
    engine.CreateSceneObject("Body", &object.transform()).Add<hr::AnimationController>();
    return object.Add<TempScriptControl>();
  }
  // Dereferences what it finds, so it is meant for actors made by Actor, which gives each one a
  // controller.
  static hr::AnimationController& AnimatorOf(TempScriptControl& actor) {
    return *actor.sceneObject().FindInChildren<hr::AnimationController>();
  }

  // A director on a finish piece named "Finish", as content makes it.
  DramaScript& Director() {
    // The director goes on a child of the piece. Its warnings still have to say "Finish", so it
    // must find the piece's name from there.
    hr::SceneObject& piece = engine.CreateSceneObject("Finish");
    piece.Add<SectionGround>();
    return engine.CreateSceneObject("FinalLine", &piece.transform()).Add<DramaScript>();
  }
  static ActorScript Script(std::vector<DoThisAt> orders) {
    return ActorScript{{orders.begin(), orders.end()}};
  }
  // With the default zero move an order only plays its state and starts no walk.
  static DoThisAt At(float delay, std::string state = "Walk", glm::vec3 move = glm::vec3(0.0f)) {
    return {delay, std::move(state), move};
  }

  void Frames(int count, float dt) { engine.RunFrames(count, dt); }

  hr::Engine engine;
  std::vector<Carried> carried;
  // Declared last and so destroyed first, before the list its handler writes to and before the
  // engine.
  hr::Connection watch;
};

// --- The director ------------------------------------------------------------------------

struct ClockCase {
  // A script given by its delays alone, with the frame expected for each order at the same index.
  const char* name;
  std::vector<float> delays;
  std::vector<std::int64_t> frames;  // on which each order is carried out, at a quarter second
};

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

class DirectorClockTest : public CutSceneTest, public ::testing::WithParamInterface<ClockCase> {};

// An order is due once the clock is greater than its delay, not when it equals it. With a delay of
// 0.5 the clock reads 0.5 on frame 2, so the order comes on frame 3 at 0.75.
TEST_P(DirectorClockTest, AnOrderComesOnTheFirstFrameTheClockHasPassedItsDelay) {
  TempScriptControl& actor = Actor("A");
  DramaScript& director = Director();
  std::vector<DoThisAt> orders;
  for (float delay : GetParam().delays) orders.push_back(At(delay, "S" + std::to_string(delay)));
  director.OtherActor = {hr::Ref<TempScriptControl>(actor)};
  director.OtherActorScripts = {Script(orders)};
  director.IsPlay = true;
  // Three seconds of clock, enough for the latest order in the table, which comes on frame 9.
  Frames(12, kQuarter);
  std::vector<std::int64_t> frames;
  for (const Carried& c : carried) frames.push_back(c.frame);
  EXPECT_EQ(frames, GetParam().frames);
  EXPECT_TRUE(director.OtherActorScripts[0].Order.empty()) << "a script plays once";
  // Exact equality works because multiples of 0.25 add up without rounding.
  EXPECT_EQ(director.TimeLine, 12 * kQuarter) << "the clock runs on after the last order";
}

INSTANTIATE_TEST_SUITE_P(
    Delays, DirectorClockTest,
    ::testing::Values(
        // The clock reads 0.25 on the first playing frame, 1.0 on the fourth.
        ClockCase{"ZeroZeroOne", {0.0f, 0.0f, 1.0f}, {1, 2, 5}},
        ClockCase{"DelayEqualToTheClockWaitsAFrame", {0.5f}, {3}},
        ClockCase{"PassedOrdersAreCaughtUpOneAFrame", {0.1f, 0.2f, 0.3f, 2.0f}, {1, 2, 3, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

// All five orders are due on frame 1. Main and B still need two frames for their two orders each,
// while A has nothing left on frame 2. Within a frame the main actor comes first and the others
// follow in list order.
TEST_F(CutSceneTest, EachActorTakesOneOrderAFrameTheMainActorFirst) {
  TempScriptControl& main = Actor("Main");
  TempScriptControl& a = Actor("A");
  TempScriptControl& b = Actor("B");
  DramaScript& director = Director();
  director.MainActor = hr::Ref<TempScriptControl>(main);
  director.MainActorScripts = Script({At(0, "M1"), At(0, "M2")});
  director.OtherActor = {hr::Ref<TempScriptControl>(a), hr::Ref<TempScriptControl>(b)};
  director.OtherActorScripts = {Script({At(0, "A1")}), Script({At(0, "B1"), At(0, "B2")})};
  director.IsPlay = true;
  Frames(3, kFrame);
  EXPECT_THAT(carried,
              ElementsAre(Carried{1, "Main", "M1"}, Carried{1, "A", "A1"}, Carried{1, "B", "B1"},
                          Carried{2, "Main", "M2"}, Carried{2, "B", "B2"}));
  EXPECT_EQ(AnimatorOf(b).currentState(), "B2");
}

// Had the ten idle frames moved the clock, TimeLine would not be zero. One playing frame is then
// enough, since 1/60 is already past a delay of zero.
TEST_F(CutSceneTest, TheClockStandsUntilTheSceneIsPlayed) {
  TempScriptControl& actor = Actor("A");
  DramaScript& director = Director();
  director.MainActor = hr::Ref<TempScriptControl>(actor);
  director.MainActorScripts = Script({At(0)});
  Frames(10, kFrame);
  EXPECT_EQ(director.TimeLine, 0.0f);
  EXPECT_TRUE(carried.empty());
  director.IsPlay = true;
  Frames(1, kFrame);
  EXPECT_EQ(carried.size(), 1u);
}

// Whatever MainActor held before, the first playing frame replaces it with the TempScriptControl
// on the runner that TestControl::Instance refers to.
TEST_F(CutSceneTest, TheMainActorIsTheRunnersOnTheFirstFrame) {
  // The level controller and the runner as the director sees them, without their own lives.
  hr::SceneObject& asleep = engine.CreateSceneObject("asleep");
  // Switched off before the children are made, so the runner and the controller never run by
  // themselves. That is also why Instance is set by hand below.
  asleep.SetActive(false);
  hr::SceneObject& runnerObject = engine.CreateSceneObject("Runner", &asleep.transform());
  auto& runner = runnerObject.Add<SimpleRunnerControl>();
  auto& runnerActor = runnerObject.Add<TempScriptControl>();
  auto& control = engine.CreateSceneObject("TestControl", &asleep.transform()).Add<TestControl>();
  control.Runner = hr::Ref<SimpleRunnerControl>(runner);
  TestControl::Instance = hr::Ref<TestControl>(control);

  DramaScript& director = Director();
  // A filled reference, to show that the runner takes over even when a main actor is already set.
  director.MainActor = hr::Ref<TempScriptControl>(Actor("Stand-in"));
  director.MainActorScripts = Script({At(0, "Walk", {2.0f, 0.0f, 0.0f})});
  director.IsPlay = true;
  Frames(1, kFrame);
  EXPECT_EQ(director.MainActor.get(), &runnerActor);
  EXPECT_THAT(carried, ElementsAre(Carried{1, "Runner", "Walk"}));
  // The runner is inactive and has no frames of its own, so the walk must begin in the director's
  // call and not in the actor's update.
  EXPECT_TRUE(runnerActor.isMoving());
}

// Three things are wrong at once: the runner has no TempScriptControl, one actor is destroyed
// before the scene plays, and there is a third script with no actor. None of them may stop A,
// whose order is the only one carried out.
TEST_F(CutSceneTest, ContentThatBreaksTheRulesPlaysWhatItCanAndNamesTheTemplate) {
  // Made before any frame runs, so that it catches the warnings.
  hr::LogCapture log;
  hr::SceneObject& asleep = engine.CreateSceneObject("asleep");
  asleep.SetActive(false);
  auto& runner = engine.CreateSceneObject("Runner", &asleep.transform()).Add<SimpleRunnerControl>();
  auto& control = engine.CreateSceneObject("TestControl", &asleep.transform()).Add<TestControl>();
  control.Runner = hr::Ref<SimpleRunnerControl>(runner);
  TestControl::Instance = hr::Ref<TestControl>(control);

  TempScriptControl& a = Actor("A");
  TempScriptControl& gone = Actor("Gone");
  DramaScript& director = Director();
  director.MainActorScripts = Script({At(0), At(0.5f)});
  director.OtherActor = {hr::Ref<TempScriptControl>(a), hr::Ref<TempScriptControl>(gone)};
  director.OtherActorScripts = {Script({At(0, "A1")}), Script({At(0, "G1")}), Script({At(0)})};
  director.IsPlay = true;
  // Leaves an entry in OtherActor whose object is gone. Its script G1 must be passed over and the
  // list must not shift, or scripts and actors would no longer match by index.
  engine.DestroyNow(gone.sceneObject());
  Frames(4, kFrame);
  EXPECT_THAT(carried, ElementsAre(Carried{1, "A", "A1"}));
  EXPECT_TRUE(
      log.Contains("DramaScript on Finish: the runner carries no TempScriptControl; the "
                   "main actor's 2 orders are skipped"));
  EXPECT_TRUE(
      log.Contains("DramaScript on Finish: 3 actor scripts but 2 actors; scripts 2 and on "
                   "are skipped"));
}

// The runner is not part of the destroyed piece, so it lives on and has to be stopped. Its walk of
// 3 units would take 36 frames, and only two have run, so it cannot simply have arrived. Victory
// was due on the second frame and must not come.
TEST_F(CutSceneTest, ALevelResetEndsTheSceneAndTheRunnersWalkWithIt) {
  TempScriptControl& runner = Actor("Runner");
  DramaScript& director = Director();
  director.MainActor = hr::Ref<TempScriptControl>(runner);
  director.MainActorScripts = Script({At(0, "Walk", {3, 0, 0}), At(0, "Victory")});
  director.IsPlay = true;
  Frames(1, kFrame);
  ASSERT_TRUE(runner.isMoving());
  // The reset destroys the track, and with it the piece the director sits on, at frame end.
  engine.Destroy(*director.sceneObject().parentObject());
  Frames(1, kFrame);
  EXPECT_THAT(carried, ElementsAre(Carried{1, "Runner", "Walk"})) << "nothing after the reset";
  EXPECT_FALSE(runner.isMoving()) << "the runner does not walk on into the next level";
}

// The camera starts as the runner's child, about 8.2 units away across the ground. Were it still
// attached, the half turn from 90 to -90 degrees would swing it some 16 units to the other side.
TEST_F(CutSceneTest, APlayingSceneHoldsTheCameraWhereItIsWhileTheRunnerTurns) {
  hr::SceneObject& runner = engine.CreateSceneObject("Runner");
  runner.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
  hr::SceneObject& lens = engine.CreateSceneObject("MainCamera", &runner.transform());
  lens.transform().setLocalPosition({-2.0f, 5.0f, -8.0f});
  auto& camera = lens.Add<hr::Camera>();
  auto& rig = engine.CreateSceneObject("GameController").Add<GameController>();
  rig.mainCamera = hr::Ref<hr::Camera>(camera);
  // The world position, taken while the camera still hangs on the runner, so that it can be
  // compared after the camera is let go.
  const glm::vec3 seen = lens.transform().position();

  DramaScript& director = Director();
  Frames(2, kFrame);
  EXPECT_EQ(lens.transform().parent(), &runner.transform()) << "only a playing scene holds it";
  director.IsPlay = true;
  Frames(1, kFrame);
  runner.transform().setEulerAngles({0.0f, -90.0f, 0.0f});
  // Checked with no frame after the turn, so the camera has to be free of the runner already and
  // not put back by a later update.
  EXPECT_NEAR(glm::distance(lens.transform().position(), seen), 0.0f, 1e-4f);
  EXPECT_TRUE(rig.cameraHeld());
}

// --- The actor ----------------------------------------------------------------------------

struct WalkCase {
  // A walk given as an offset from the start, the step length and number of frames, and the state
  // expected afterwards.
  const char* name;
  glm::vec3 offset;
  float dt;
  int frames;
  bool moving;        // after those frames
  glm::vec3 reached;  // where the actor is then, from where it started
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class ActorWalkTest : public CutSceneTest, public ::testing::WithParamInterface<WalkCase> {};

// The start is away from the origin, so a target taken as a world position instead of an offset
// would be noticed.
TEST_P(ActorWalkTest, WalksInAStraightLineFacingTheWalkAndStopsOnTheTarget) {
  const WalkCase& c = GetParam();
  const glm::vec3 start{1.0f, 0.0f, 2.0f};
  TempScriptControl& actor = Actor("A", start);
  Frames(1, kFrame);
  actor.MoveTo(c.offset);
  Frames(c.frames, c.dt);
  EXPECT_EQ(actor.isMoving(), c.moving);
  const glm::vec3 at = actor.transform().position() - start;
  // On the way the position is a sum of rounded steps and gets a tolerance. On arrival it must
  // equal the target exactly, which means the last step sets the target instead of adding one more
  // stride.
  if (c.moving) {
    EXPECT_NEAR(glm::distance(at, c.reached), 0.0f, 1e-4f);
  } else {
    EXPECT_EQ(actor.transform().position(), start + c.reached) << "exactly on the target";
  }
  // An actor that never left has no walking direction to check.
  if (c.reached != glm::vec3(0.0f)) {
    EXPECT_NEAR(glm::distance(actor.transform().forward(), glm::normalize(c.offset)), 0.0f, 1e-5f);
  }
}

// At 5 units a second a frame of 1/60 s covers 1/12 unit, so 35 frames give 35/12, about 2.92 of 3
// units. The quarter-second frame would cover 1.25 units but stops at 1. The diagonal (3, 0, -4)
// is 5 units long and takes one second, 60 frames.
INSTANTIATE_TEST_SUITE_P(
    Walks, ActorWalkTest,
    ::testing::Values(
        // 3 units at 5 units a second: 0.6 s, 36 frames of 1/60 s.
        WalkCase{"ThreeUnitsAreNotThereAfter35Frames",
                 {0, 0, 3},
                 kFrame,
                 35,
                 true,
                 {0, 0, 35.0f / 12.0f}},
        WalkCase{"ThreeUnitsAreWalkedIn36Frames", {0, 0, 3}, kFrame, 36, false, {0, 0, 3}},
        WalkCase{"AnOffsetOf004IsNoWalk", {0, 0, 0.04f}, kFrame, 10, false, {0, 0, 0}},
        WalkCase{"ALongFrameStopsOnTheTargetNotPastIt", {0, 0, 1}, kQuarter, 1, false, {0, 0, 1}},
        WalkCase{"DiagonallyAcrossTheGround", {3, 0, -4}, kFrame, 60, false, {3, 0, -4}}),
    [](const auto& info) { return std::string(info.param.name); });

// The orders come one a frame: the walk, then Cheer with an offset too short to walk, then one
// with neither state nor walk. The last two must not cancel or move the target set by the first.
TEST_F(CutSceneTest, AShortOffsetPlaysItsStateAndLeavesAWalkUnderWayAlone) {
  TempScriptControl& actor = Actor("A");
  DramaScript& director = Director();
  director.MainActor = hr::Ref<TempScriptControl>(actor);
  director.MainActorScripts =
      Script({At(0, "Walk", {2, 0, 0}), At(0, "Cheer", {0, 0, 0.04f}), At(0, "", {0, 0, 0})});
  director.IsPlay = true;
  Frames(3, kFrame);
  EXPECT_EQ(AnimatorOf(actor).currentState(), "Cheer") << "an empty state plays nothing";
  EXPECT_TRUE(actor.isMoving());
  EXPECT_EQ(actor.moveTarget(), glm::vec3(2, 0, 0));
  // Two units take 24 frames, so these 30 are enough to arrive.
  Frames(30, kFrame);
  EXPECT_EQ(actor.transform().position(), glm::vec3(2, 0, 0));
}

// The second offset counts from where the actor is when MoveTo is called, about half a unit along
// x after six frames, and not from its start or its old target.
TEST_F(CutSceneTest, ANewWalkReplacesTheOneUnderWayAtOnce) {
  TempScriptControl& actor = Actor("A");
  actor.MoveTo({3, 0, 0});
  Frames(6, kFrame);
  const glm::vec3 midway = actor.transform().position();
  actor.MoveTo({0, 0, -1});
  EXPECT_EQ(actor.moveTarget(), midway + glm::vec3(0, 0, -1));
  Frames(1, kFrame);
  EXPECT_NEAR(glm::distance(actor.transform().forward(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
  // One unit takes 12 frames, so the walk ends well within these 20, and the actor stays on the
  // target.
  Frames(20, kFrame);
  EXPECT_EQ(actor.transform().position(), midway + glm::vec3(0, 0, -1));
}

// Two volumes of the same shape stand in the way and differ only in tag and place, so it is the
// tag "end" that switches the actor off. The target at 6 lies beyond both.
TEST_F(CutSceneTest, AnActorWalkingIntoAnEndVolumeSwitchesItselfOff) {
  auto volume = [&](const std::string& tag, glm::vec3 at) {
    hr::SceneObject& object = engine.CreateSceneObject("volume");
    object.setTag(tag);
    object.transform().setPosition(at);
    auto& trigger = object.Add<hr::Collider>();
    trigger.center = {0, 1, 0};
    trigger.size = {2, 2, 0.4f};
  };
  volume("Untagged", {0, 0, 2});
  volume("end", {0, 0, 4});
  TempScriptControl& actor = Actor("A");
  // As content builds the cast: the body is off while the actor stands.
  hr::Collider& body = *actor.sceneObject().Get<hr::Collider>();
  // MoveTo has to switch the body back on at once, which is checked before the next frame. With
  // the body off the actor would not touch any volume.
  body.setEnabled(false);
  Frames(1, kFrame);
  actor.MoveTo({0, 0, 6});
  EXPECT_TRUE(body.enabled());
  Frames(25, kFrame);  // past the untagged volume, 2 units on
  EXPECT_TRUE(actor.sceneObject().activeFlag());
  // The end volume begins at z 3.8 and the body reaches 0.3 ahead of the actor, so they meet at
  // about 3.5, some 42 frames into the walk. These 20 frames bring the total to 45.
  Frames(20, kFrame);
  EXPECT_FALSE(actor.sceneObject().activeFlag());
  EXPECT_LT(actor.transform().position().z, 4.0f) << "switched off as it touched the volume";
}

}  // namespace
}  // namespace cutscene_test
