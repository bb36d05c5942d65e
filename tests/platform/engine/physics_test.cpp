// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

namespace hr::test {
namespace {

using Log = std::vector<std::string>;

// Writes "receiver:enter:other" / "receiver:exit:other" for every trigger event it hears, then
// runs the optional reaction, which is how the tests make a handler misbehave.
class Recorder final : public Behaviour<Recorder> {
 public:
  using Reaction = std::function<void(Recorder& self, Collider& other)>;

  // The event is logged before the reaction runs, so a handler that destroys or hides something
  // still leaves its own line in the log.
  void OnZoneEnter(Collider& other) override {
    Record("enter", other);
    if (onEnter) onEnter(*this, other);
  }
  void OnZoneExit(Collider& other) override { Record("exit", other); }

  // Must be set before the first event arrives, since Record uses it without a null check; Zone
  // and Runner set it as soon as they add the component.
  Log* log = nullptr;
  Reaction onEnter;

 private:
  // Names are read at the moment of the event and stored as text, so the log can still be compared
  // after the objects in it are destroyed.
  void Record(const char* what, const Collider& other) {
    log->push_back(sceneObject().name() + ":" + what + ":" + other.sceneObject().name());
  }
};

// The halves of 0.25 and their sum of 0.5 are exact as floats, so the cases that end exactly on a
// face do not hang on rounding.
constexpr glm::vec3 kRunnerSize{0.5f};
constexpr glm::vec3 kZoneSize{0.5f};

// GoogleTest builds a new fixture for each test, but the rows of a loop inside one test share the
// engine and the log. Such loops therefore destroy what they made and clear the log before the
// next row.
class TriggerPhysicsTest : public ::testing::Test {
 protected:
  // Runs before the test body, so Physics is already installed when the first collider is added.
  TriggerPhysicsTest() { physics = &engine.Install<Physics>(); }

  // Leaves the collider's role at its defaults, which make it a trigger volume. The size is set
  // right after Add, before a frame has run; a box changed after a frame goes through
  // Physics::Refresh instead.
  SceneObject& Zone(const std::string& name, glm::vec3 centre, glm::vec3 size = kZoneSize) {
    SceneObject& zone = engine.CreateSceneObject(name);
    zone.setTag("Zone");
    zone.transform().setPosition(centre);
    zone.Add<Collider>().size = size;
    zone.Add<Recorder>().log = &log;
    return zone;
  }
  // A runner whose own events are recorded too; its first frame places it without a sweep.
  SceneObject& Runner(glm::vec3 at, const std::string& name = "runner") {
    SceneObject& runner = engine.CreateSceneObject(name);
    runner.setTag("Player");
    runner.transform().setPosition(at);
    Collider& body = runner.Add<Collider>();
    body.size = kRunnerSize;
    body.isBody = true;
    // Two runners in the same place tell each other nothing, because neither is a volume.
    // EachBodyKeepsItsOwnContacts relies on this when it starts both at x = -1.
    body.isTrigger = false;
    runner.Add<Recorder>().log = &log;
    return runner;
  }
  // One frame in which the object ends up at `to`, as if its OnFrame had moved it.
  void FrameTo(SceneObject& object, glm::vec3 to) {
    // The position is written before the tick, so this frame's sweep runs from where the body
    // stood after the previous frame to `to`. On a body's first frame there is no such start, and
    // the call just places it.
    object.transform().setPosition(to);
    engine.Tick();
  }
  // Dereferences the result of Get, so the object must still have its collider.
  static Collider& ColliderOf(SceneObject& object) { return *object.Get<Collider>(); }
  static Recorder& RecorderOf(SceneObject& object) { return *object.Get<Recorder>(); }
  // Only what the runner heard, for path-order checks.
  Log RunnerSide(const std::string& runner = "runner") const {
    Log side;
    // Searching backwards from position 0 can match only at the start of the string, which makes
    // this a prefix test. "runner:enter:zone" is kept, while "zone:enter:runner" is dropped.
    for (const std::string& e : log)
      if (e.rfind(runner + ":", 0) == 0) side.push_back(e);
    return side;
  }

  Log log;  // outlives the engine, whose teardown still detaches colliders
  Engine engine;
  Physics* physics = nullptr;
};

TEST_F(TriggerPhysicsTest, FiveUnitFrameThroughAHalfUnitZoneEntersThenExitsOnBothSides) {
  SceneObject& zone = Zone("zone", {0, 0, 0});
  SceneObject& runner = Runner({-2.5f, 0, 0});
  // Places the runner, which gives the next frame a start for its sweep. Without this tick the
  // long move would itself be the first frame and nothing would be swept.
  engine.Tick();
  ASSERT_TRUE(log.empty());

  // Contact lasts from x = -0.5 to 0.5, so neither end of this move overlaps the zone. Comparing
  // the end positions alone would find nothing.
  FrameTo(runner, {2.5f, 0, 0});

  EXPECT_EQ(log,
            (Log{"zone:enter:runner", "runner:enter:zone", "zone:exit:runner", "runner:exit:zone"}))
      << "the volume's components hear first, then the body's";
  EXPECT_FALSE(physics->IsInside(ColliderOf(runner), ColliderOf(zone)));
}

// The zone is 0.5 wide and the runner 0.5, so their centres touch at 0.5 apart on each axis.
struct SweepCase {
  const char* name;
  // The runner is placed at `from` on its first frame and moved to `to` on its second.
  glm::vec3 from, to;
  Log heard;  // by the runner
};

TEST_F(TriggerPhysicsTest, OneLongFrameCatchesTheZoneFromEveryDirectionAndOnlyWhenItTouches) {
  const Log passed{"runner:enter:zone", "runner:exit:zone"};
  // Touching counts as contact. The path past the corner follows y = x + 1.2, so at x = -0.5 it is
  // already at y = 0.7, above the 0.5 limit. The path touching the corner follows x + y = 1 and
  // meets the grown box at the single point (0.5, 0.5), which still gives an enter and an exit.
  const SweepCase cases[] = {
      {"along +x", {-2.5f, 0, 0}, {2.5f, 0, 0}, passed},
      {"along -x", {2.5f, 0, 0}, {-2.5f, 0, 0}, passed},
      {"along +z", {0, 0, -2.5f}, {0, 0, 2.5f}, passed},
      {"along -y", {0, 2.5f, 0}, {0, -2.5f, 0}, passed},
      {"diagonal through the middle", {-2, -2, 1}, {2, 2, -1}, passed},
      {"diagonal past the corner", {-2.2f, -1, 0}, {0.8f, 2, 0}, {}},
      {"diagonal touching the corner", {-0.5f, 1.5f, 0}, {1.5f, -0.5f, 0}, passed},
      {"skimming the face", {-2.5f, 0.5f, 0}, {2.5f, 0.5f, 0}, passed},
      {"just clear of the face", {-2.5f, 0.51f, 0}, {2.5f, 0.51f, 0}, {}},
      {"stopping short", {-2.5f, 0, 0}, {-0.51f, 0, 0}, {}},
      {"stopping on the face", {-2.5f, 0, 0}, {-0.5f, 0, 0}, {"runner:enter:zone"}},
  };
  Zone("zone", {0, 0, 0});
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& runner = Runner(c.from);
    engine.Tick();
    FrameTo(runner, c.to);
    EXPECT_EQ(RunnerSide(), c.heard);
    // Takes the runner's contact away with it, without an exit. The row that stops on the face
    // would otherwise leave a body inside the zone for later rows.
    engine.DestroyNow(runner);
    log.clear();
  }
}

TEST_F(TriggerPhysicsTest, ZonesCrossedInOneFrameAreReportedInPathOrderNotCreationOrder) {
  // Created out of order; "long" holds "b" and "c", so its enter and exit straddle theirs.
  Zone("end", {8, 0, 0}, glm::vec3(1.0f));
  Zone("c", {5, 0, 0});
  // Four wide, so the runner's centre is in contact from x = 1.75 to 6.25. That encloses the
  // ranges of "b", 2.5 to 3.5, and "c", 4.5 to 5.5.
  Zone("long", {4, 0, 0}, {4, 1, 1});
  Zone("b", {3, 0, 0});
  Zone("a", {1, 0, 0});
  Zone("behind", {-3, 0, 0});
  SceneObject& runner = Runner({0, 0, 0});
  engine.Tick();

  // The end point lies inside "end", which is in contact from x = 7.25, so that zone is entered
  // and not left. "behind" is on the other side of the start and stays silent.
  FrameTo(runner, {8, 0, 0});
  EXPECT_EQ(RunnerSide(), (Log{"runner:enter:a", "runner:exit:a", "runner:enter:long",
                               "runner:enter:b", "runner:exit:b", "runner:enter:c", "runner:exit:c",
                               "runner:exit:long", "runner:enter:end"}));

  log.clear();
  // The way back begins inside "end", so its exit comes first, and the nesting of "long" around
  // "c" and "b" is mirrored.
  FrameTo(runner, {0, 0, 0});
  EXPECT_EQ(RunnerSide(), (Log{"runner:exit:end", "runner:enter:long", "runner:enter:c",
                               "runner:exit:c", "runner:enter:b", "runner:exit:b",
                               "runner:exit:long", "runner:enter:a", "runner:exit:a"}));
}

TEST_F(TriggerPhysicsTest, AtTheSamePointTheZoneLeftGoesBeforeTheZoneEntered) {
  // With the runner's half size the grown boxes meet at x = 1.75: [0.25, 1.75], [1.75, 3.25].
  Zone("second", {2.5f, 0, 0}, glm::vec3(1.0f));
  // Created after "second", so breaking the tie at x = 1.75 by creation order would put the enter
  // of "second" before the exit of "first".
  Zone("first", {1, 0, 0}, glm::vec3(1.0f));
  SceneObject& runner = Runner({0, 0, 0});
  engine.Tick();
  FrameTo(runner, {4, 0, 0});
  EXPECT_EQ(RunnerSide(), (Log{"runner:enter:first", "runner:exit:first", "runner:enter:second",
                               "runner:exit:second"}));
}

TEST_F(TriggerPhysicsTest, SlowCrossingEntersOnceAndExitsOnceWhateverTheStep) {
  // 0.25 lands exactly on both faces; the others straddle them.
  for (const float step : {0.1f, 0.25f, 0.37f}) {
    SCOPED_TRACE(step);
    SceneObject& zone = Zone("zone", {0, 0, 0});
    SceneObject& runner = Runner({-2, 0, 0});
    bool wasInsideHalfway = false;
    // The position is computed from i rather than summed up, so rounding errors do not pile up
    // over the crossing. The pass with i = 0 leaves the runner at x = -2 and serves as its first
    // frame.
    for (int i = 0; i * step <= 4.0f; ++i) {
      FrameTo(runner, {-2.0f + i * step, 0, 0});
      // From i * step = 2 the runner is at or past the zone's centre. With a step of 0.37 the
      // first such frame is i = 6, at x = 0.22, still within the 0.5 that counts as contact.
      if (i * step >= 2.0f && !wasInsideHalfway)
        wasInsideHalfway = physics->IsInside(ColliderOf(runner), ColliderOf(zone));
    }
    EXPECT_EQ(log, (Log{"zone:enter:runner", "runner:enter:zone", "zone:exit:runner",
                        "runner:exit:zone"}));
    EXPECT_TRUE(wasInsideHalfway);
    engine.DestroyNow(runner);
    engine.DestroyNow(zone);
    log.clear();
  }
}

TEST_F(TriggerPhysicsTest, BodyStartingInsideEntersOnItsFirstFrameWithoutASweepFromTheOrigin) {
  Zone("spawn", {0, 0, 0});  // where a fresh object sits before it is placed
  Zone("wide", {10, 0, 0}, glm::vec3(4.0f));
  Zone("narrow", {10, 0, 0});
  SceneObject& runner = Runner({0, 0, 0});
  // Moved before any tick, so the first frame sees the runner at x = 10 and the position it was
  // created with plays no part.
  runner.transform().setPosition({10, 0, 0});

  engine.Tick();
  EXPECT_EQ(RunnerSide(), (Log{"runner:enter:wide", "runner:enter:narrow"}))
      << "overlaps at the first frame come in creation order, and the spawn point is no path";
  log.clear();
  // Standing still inside both zones must not repeat their enters.
  engine.RunFrames(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerPhysicsTest, BodyThatStopsInsideNeverExits) {
  SceneObject& zone = Zone("zone", {0, 0, 0}, glm::vec3(2.0f));
  SceneObject& runner = Runner({-3, 0, 0});
  engine.Tick();
  FrameTo(runner, {-0.5f, 0, 0});
  // Creeps from x = -0.5 to -0.21, well within the contact range of -1.25 to 1.25, so these frames
  // add no events.
  for (int i = 0; i < 30; ++i) FrameTo(runner, {-0.5f + 0.01f * i, 0, 0});
  EXPECT_EQ(RunnerSide(), (Log{"runner:enter:zone"}));
  EXPECT_TRUE(physics->IsInside(ColliderOf(runner), ColliderOf(zone)));
}

// Whatever takes a collider out of play while the runner is inside, nobody hears an exit,
// not even in the very frame in which the runner walks out.
struct RemovalCase {
  const char* name;
  // Called between two frames, while the runner is inside the zone and the zone hangs under a
  // parent.
  std::function<void(Engine&, SceneObject& zone, SceneObject& runner)> remove;
};

TEST_F(TriggerPhysicsTest, ContactWithADestroyedColliderIsDroppedWithoutAnExit) {
  const RemovalCase cases[] = {
      {"zone destroyed", [](Engine& e, SceneObject& z, SceneObject&) { e.Destroy(z); }},
      {"zone destroyed at once", [](Engine& e, SceneObject& z, SceneObject&) { e.DestroyNow(z); }},
      {"zone collider destroyed",
       [](Engine& e, SceneObject& z, SceneObject&) { e.Destroy(ColliderOf(z)); }},
      {"zone's parent destroyed",
       [](Engine& e, SceneObject& z, SceneObject&) { e.Destroy(*z.parentObject()); }},
      {"runner destroyed", [](Engine& e, SceneObject&, SceneObject& r) { e.Destroy(r); }},
      {"runner destroyed at once",
       [](Engine& e, SceneObject&, SceneObject& r) { e.DestroyNow(r); }},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& section = engine.CreateSceneObject("section");
    SceneObject& zone = Zone("zone", {0, 0, 0});
    zone.transform().SetParent(&section.transform());
    Zone("later", {4, 0, 0});
    SceneObject& runner = Runner({0, 0, 0});
    engine.Tick();
    // Each row needs a live contact to drop; without one, the silence checked below would prove
    // nothing.
    ASSERT_EQ(RunnerSide(), (Log{"runner:enter:zone"}));
    log.clear();

    // Tests false once the runner is gone, so the rows that destroy it skip the later moves
    // instead of using a reference to a dead object.
    const Ref<SceneObject> runnerRef(runner);
    c.remove(engine, zone, runner);
    // x = 2 is outside the zone, which ends at 0.5, and short of "later", which begins at 3.5. A
    // contact that had survived the removal would log its exit here.
    if (runnerRef) FrameTo(runner, {2, 0, 0});
    engine.Tick();
    // The message is evaluated only if the check fails, so front() is not called on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();

    // The physics goes on working for whoever is left.
    if (runnerRef) FrameTo(*runnerRef, {6, 0, 0});
    const Log expected = runnerRef ? Log{"later:enter:runner", "runner:enter:later",
                                         "later:exit:runner", "runner:exit:later"}
                                   : Log{};
    EXPECT_EQ(log, expected);

    for (SceneObject* root : engine.Roots()) engine.DestroyNow(*root);
    log.clear();
  }
}

struct DeactivationCase {
  const char* name;
  // Called with `on` false to take one side out of play, and later with true to bring it back.
  std::function<void(SceneObject& zone, SceneObject& runner, bool on)> set;
};

TEST_F(TriggerPhysicsTest, DeactivatedOrDisabledColliderLeavesSilentlyAndComesBackFresh) {
  const DeactivationCase cases[] = {
      {"zone object", [](SceneObject& z, SceneObject&, bool on) { z.SetActive(on); }},
      {"zone collider",
       [](SceneObject& z, SceneObject&, bool on) { ColliderOf(z).setEnabled(on); }},
      {"zone's parent",
       [](SceneObject& z, SceneObject&, bool on) { z.parentObject()->SetActive(on); }},
      {"runner object", [](SceneObject&, SceneObject& r, bool on) { r.SetActive(on); }},
      {"runner collider",
       [](SceneObject&, SceneObject& r, bool on) { ColliderOf(r).setEnabled(on); }},
  };
  for (const DeactivationCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& section = engine.CreateSceneObject("section");
    SceneObject& zone = Zone("zone", {0, 0, 0}, glm::vec3(2.0f));
    zone.transform().SetParent(&section.transform());
    SceneObject& runner = Runner({0, 0, 0});
    engine.Tick();
    log.clear();

    c.set(zone, runner, false);
    // Still inside the zone, whose contact reaches to x = 1.25, so the runner overlaps it again
    // when the collider returns.
    FrameTo(runner, {0.5f, 0, 0});
    engine.RunFrames(2);
    EXPECT_TRUE(log.empty()) << log.front();

    // Back in play, still inside: a contact that was dropped is a new contact.
    c.set(zone, runner, true);
    engine.Tick();
    EXPECT_EQ(log, (Log{"zone:enter:runner", "runner:enter:zone"}));

    for (SceneObject* root : engine.Roots()) engine.DestroyNow(*root);
    log.clear();
  }
}

TEST_F(TriggerPhysicsTest, BodyTakenOutOfPlayDoesNotSweepTheWayItWasCarriedMeanwhile) {
  Zone("between", {5, 0, 0});
  SceneObject& runner = Runner({0, 0, 0});
  engine.Tick();
  runner.SetActive(false);
  FrameTo(runner, {10, 0, 0});
  // Coming back is treated like a first frame: the body is placed at x = 10, with no sweep from 0
  // through "between". The second frame below would show a sweep that came late.
  runner.SetActive(true);
  engine.RunFrames(2);
  EXPECT_TRUE(log.empty());
}

// A runner crossing "coin" and then "next" in one frame, with coin's enter handler acting.
struct HandlerCase {
  const char* name;
  // Runs in the coin's own handler, which is called before the runner's, so it can decide whether
  // the runner still hears of the same contact.
  Recorder::Reaction onCoinEnter;
  // The whole log, from both sides and over the frames that follow as well.
  Log heard;
};

TEST_F(TriggerPhysicsTest, HandlerMayDestroyOrHideWhatItIsBeingToldAbout) {
  const Log nextPassed{"next:enter:runner", "runner:enter:next", "next:exit:runner",
                       "runner:exit:next"};
  // Takes the head by value, so the appended copy is returned and the shared tail stays unchanged.
  auto then = [](Log head, const Log& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // Destroy, or disabling the coin's collider, still lets the runner hear the enter being
  // delivered; DestroyNow on either object, or hiding the runner, cuts it off. In no row does the
  // coin's contact end with an exit. Losing the coin leaves the rest of the path intact, while
  // losing the runner ends it before "next".
  const HandlerCase cases[] = {
      {"coin destroys itself",
       [](Recorder& coin, Collider&) { coin.engine().Destroy(coin.sceneObject()); },
       then({"coin:enter:runner", "runner:enter:coin"}, nextPassed)},
      {"coin destroys itself at once",
       [](Recorder& coin, Collider&) { coin.engine().DestroyNow(coin.sceneObject()); },
       then({"coin:enter:runner"}, nextPassed)},
      {"coin disables its collider",
       [](Recorder& coin, Collider&) { ColliderOf(coin.sceneObject()).setEnabled(false); },
       then({"coin:enter:runner", "runner:enter:coin"}, nextPassed)},
      {"coin destroys the runner",
       [](Recorder& coin, Collider& runner) { coin.engine().Destroy(runner.sceneObject()); },
       {"coin:enter:runner", "runner:enter:coin"}},
      {"coin destroys the runner at once",
       [](Recorder& coin, Collider& runner) { coin.engine().DestroyNow(runner.sceneObject()); },
       {"coin:enter:runner"}},
      {"coin hides the runner",
       [](Recorder&, Collider& runner) { runner.sceneObject().SetActive(false); },
       {"coin:enter:runner"}},
  };
  for (const HandlerCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecorderOf(Zone("coin", {2, 0, 0})).onEnter = c.onCoinEnter;
    Zone("next", {4, 0, 0});
    SceneObject& runner = Runner({0, 0, 0});
    const Ref<SceneObject> runnerRef(runner);
    engine.Tick();
    FrameTo(runner, {6, 0, 0});
    // A further move for a runner that still exists, so that a late exit from the coin would show
    // up in the log.
    if (runnerRef) FrameTo(*runnerRef, {7, 0, 0});
    engine.Tick();
    EXPECT_EQ(log, c.heard);

    for (SceneObject* root : engine.Roots()) engine.DestroyNow(*root);
    log.clear();
  }
}

TEST_F(TriggerPhysicsTest, CollidersMadeByAHandlerTakePartFromTheNextFrame) {
  bool spawned = false;
  RecorderOf(Zone("a", {1, 0, 0})).onEnter = [&](Recorder&, Collider&) {
    // "late" enters "a" one frame later and runs this handler again; the flag keeps that from
    // spawning a second pair.
    if (std::exchange(spawned, true)) return;
    Zone("spawned", {3, 0, 0});  // across the rival's path of this very frame
    Runner({1, 0, 0}, "late");   // inside "a" from the start
  };
  SceneObject& runner = Runner({0, 0, 0});
  SceneObject& rival = Runner({2, 0, 0}, "rival");  // walked after the runner
  engine.Tick();
  // Both moves are made before one tick, so the handler called during the runner's sweep creates
  // the zone while the rival's sweep from 2 to 4 is still to come.
  runner.transform().setPosition({2, 0, 0});
  rival.transform().setPosition({4, 0, 0});
  engine.Tick();
  EXPECT_EQ(log, (Log{"a:enter:runner", "runner:enter:a", "a:exit:runner", "runner:exit:a"}));
  log.clear();
  // The rival now rests at x = 4, beyond the spawned zone's contact range of 2.5 to 3.5, so only
  // "late" has something to report.
  engine.Tick();
  EXPECT_EQ(log, (Log{"a:enter:late", "late:enter:a"}))
      << "and the rival's crossing of the spawned zone happened before it took part";
}

TEST_F(TriggerPhysicsTest, StairThatSnapsTheRunnerOntoItselfEndsTheFramesPath) {
  SceneObject& stair = Zone("stair", {2, 0, 0}, glm::vec3(1.0f));
  // Moves the body in the middle of its own sweep, to the stair's centre.
  RecorderOf(stair).onEnter = [](Recorder& self, Collider& other) {
    other.transform().setPosition(self.transform().position());
  };
  Zone("beyond", {4, 0, 0});
  SceneObject& runner = Runner({0, 0, 0});
  engine.Tick();

  FrameTo(runner, {6, 0, 0});  // snapped back to x = 2 on entering
  EXPECT_EQ(log, (Log{"stair:enter:runner", "runner:enter:stair"}))
      << "the rest of the path was never run: no stair exit, nothing from beyond";
  EXPECT_TRUE(physics->IsInside(ColliderOf(runner), ColliderOf(stair)));
  log.clear();

  // The next sweep starts on the stair; turning there and running off sideways leaves it once.
  engine.Tick();
  // The sweep runs from (2, 0, 0) and leaves the stair at z = 0.75. Had it started from x = 6,
  // where the frame was meant to end, the runner would not have been on the stair.
  FrameTo(runner, {2, 0, 3});
  EXPECT_EQ(RunnerSide(), (Log{"runner:exit:stair"}));
}

TEST_F(TriggerPhysicsTest, TeleportByAHandlerStartsTheNextSweepWhereTheBodyWasPut) {
  RecorderOf(Zone("portal", {2, 0, 0})).onEnter = [](Recorder&, Collider& other) {
    other.transform().setPosition({20, 0, 0});
  };
  Zone("skipped", {10, 0, 0});
  Zone("landing", {20, 0, 0});
  SceneObject& runner = Runner({0, 0, 0});
  engine.Tick();
  FrameTo(runner, {3, 0, 0});
  ASSERT_EQ(RunnerSide(), (Log{"runner:enter:portal"}));
  log.clear();

  // The sweep runs from 20 to 20.1. Starting it at x = 3 instead would have crossed "skipped",
  // which is in contact from 9.5 to 10.5.
  FrameTo(runner, {20.1f, 0, 0});
  EXPECT_EQ(RunnerSide(), (Log{"runner:exit:portal", "runner:enter:landing"}))
      << "what the move left and landed in is told a frame later; nothing on the way";
}

TEST_F(TriggerPhysicsTest, TeleportBetweenFramesSweepsUnlessTheSweepIsReset) {
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "swept");
    SceneObject& zone = Zone("crossed", {5, 0, 0});
    SceneObject& runner = Runner({0, 0, 0});
    engine.Tick();
    runner.transform().setPosition({10, 0, 0});
    // Called after the move and before the tick: the next frame then places the body at x = 10 as
    // a first frame would, and the zone at 5 is not crossed.
    if (reset) physics->ResetSweep(ColliderOf(runner));
    engine.Tick();
    const Log swept{"runner:enter:crossed", "runner:exit:crossed"};
    EXPECT_EQ(RunnerSide(), reset ? Log{} : swept);
    engine.DestroyNow(runner);
    engine.DestroyNow(zone);
    log.clear();
  }
}

TEST_F(TriggerPhysicsTest, CollidersKeptAcrossASceneSwitchStillTakePart) {
  SceneObject& runner = Runner({0, 0, 0});
  engine.KeepAcrossScenes(runner);
  SceneObject& kept = Zone("kept", {0, 0, 0});
  engine.KeepAcrossScenes(kept);
  Zone("lost", {0, 0, 0});
  engine.Tick();
  // Drops the enters of "kept" and "lost", so what remains is what happens after the switch.
  log.clear();

  engine.LoadScene("Next");
  Zone("fresh", {2, 0, 0});
  FrameTo(runner, {4, 0, 0});
  // The contact with "kept" survives the switch and ends normally when the runner moves off. The
  // one with "lost" goes with its object, so no exit is reported for it.
  EXPECT_EQ(RunnerSide(), (Log{"runner:exit:kept", "runner:enter:fresh", "runner:exit:fresh"}));
}

TEST_F(TriggerPhysicsTest, HandlersTellWhatTheyMetByTag) {
  SceneObject& coin = Zone("coin", {1, 0, 0});
  // Replaces the "Zone" tag set by the helper, so the runner's handler reads the new one.
  coin.setTag("Coin");
  Log tags;
  auto readTag = [&tags](Recorder& self, Collider& other) {
    tags.push_back(self.sceneObject().name() + " met " + other.sceneObject().tag());
  };
  RecorderOf(coin).onEnter = readTag;
  SceneObject& runner = Runner({0, 0, 0});
  RecorderOf(runner).onEnter = readTag;
  engine.Tick();
  FrameTo(runner, {2, 0, 0});
  EXPECT_EQ(tags, (Log{"coin met Player", "runner met Coin"}));
}

TEST_F(TriggerPhysicsTest, ObserverHearsEachEventBeforeTheComponents) {
  // An observer gets one call per event, with the body first, the volume second and true for an
  // enter. The components get two, one on each side.
  const hr::Connection watch =
      physics->contacts().Connect([this](const Collider& body, const Collider& volume, bool enter) {
        log.push_back("observed " + body.sceneObject().name() + (enter ? " enter " : " exit ") +
                      volume.sceneObject().name());
      });
  Zone("zone", {1, 0, 0});
  SceneObject& runner = Runner({0, 0, 0});
  engine.Tick();
  FrameTo(runner, {2, 0, 0});
  EXPECT_EQ(log, (Log{"observed runner enter zone", "zone:enter:runner", "runner:enter:zone",
                      "observed runner exit zone", "zone:exit:runner", "runner:exit:zone"}));
}

TEST_F(TriggerPhysicsTest, BoxFollowsTheWorldScaleButNotTheRotation) {
  // Under a parent scaled by 2 and turned a quarter, the box centre sits 2 along world +x and
  // spans 1 by 2 by 1: touched by the runner from x = 1.25 to 2.75 and y = -1.25 to 1.25.
  struct Row {
    glm::vec3 at;
    bool inside;
  };
  const Row rows[] = {
      {{1.25f, 0, 0}, true}, {{1.24f, 0, 0}, false}, {{2.75f, 0, 0}, true}, {{2.76f, 0, 0}, false},
      {{2, 1.25f, 0}, true}, {{2, 1.26f, 0}, false}, {{2, 0, 0.75f}, true}, {{2, 0, 0.76f}, false},
  };
  SceneObject& parent = engine.CreateSceneObject("parent");
  parent.transform().setLocalScale(glm::vec3(2.0f));
  parent.transform().setEulerAngles({0, 90, 0});
  SceneObject& zone = Zone("zone", {0, 0, 0});
  // With `false` the zone's local values are applied under the parent, which gives the box the
  // scale of 2 that the rows count on.
  zone.transform().SetParent(&parent.transform(), false);
  Collider& box = ColliderOf(zone);
  // An offset in the collider's own space: scaled by 2 it becomes 2 units, and it stays along
  // world x although the parent is turned.
  box.center = {1, 0, 0};
  box.size = {0.5f, 1, 0.5f};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.at.x << "," << row.at.y << "," << row.at.z);
    // A new runner per row is tested on its first frame, so the result depends on its position
    // alone and not on a path from the previous row.
    SceneObject& runner = Runner(row.at);
    engine.Tick();
    EXPECT_EQ(physics->IsInside(ColliderOf(runner), box), row.inside);
    engine.DestroyNow(runner);
  }
}

TEST_F(TriggerPhysicsTest, EachBodyKeepsItsOwnContacts) {
  SceneObject& zone = Zone("zone", {0, 0, 0});
  SceneObject& runner = Runner({-1, 0, 0});
  SceneObject& rival = Runner({-1, 0, 0}, "rival");
  engine.Tick();
  FrameTo(runner, {0, 0, 0});
  FrameTo(rival, {0, 0, 0});
  // Ends the runner's contact while the rival stays in the same zone, so contacts have to be kept
  // per pair and not per volume.
  FrameTo(runner, {1, 0, 0});
  EXPECT_EQ(log, (Log{"zone:enter:runner", "runner:enter:zone", "zone:enter:rival",
                      "rival:enter:zone", "zone:exit:runner", "runner:exit:zone"}));
  EXPECT_TRUE(physics->IsInside(ColliderOf(rival), ColliderOf(zone)));
}

TEST_F(TriggerPhysicsTest, VolumeIsMetWhereItsParentHasCarriedOrGrownItSince) {
  SceneObject& section = engine.CreateSceneObject("section");
  SceneObject& zone = Zone("zone", {2, 0, 0});
  zone.transform().SetParent(&section.transform());
  SceneObject& runner = Runner({0, 0, 0});
  engine.Tick();

  section.transform().setPosition({20, 0, 0});  // the zone with it, to x = 22
  // Passes x = 2, where the zone stood on the previous frame; it must be looked up at its present
  // place.
  FrameTo(runner, {4, 0, 0});
  EXPECT_TRUE(log.empty()) << "nothing left where the zone was";
  FrameTo(runner, {23, 0, 0});
  EXPECT_EQ(RunnerSide(), (Log{"runner:enter:zone", "runner:exit:zone"}));

  log.clear();
  section.transform().setLocalScale(glm::vec3(8.0f));  // the zone now spans x 34 to 38
  // The zone's centre is now 20 + 2 * 8 = 36. Its contact begins at x = 33.75, the zone's edge
  // less the runner's half size, so 33.9 is just inside.
  FrameTo(runner, {33.9f, 0, 0});
  EXPECT_EQ(RunnerSide(), (Log{"runner:enter:zone"}));

  log.clear();
  // The body does not move in this frame, yet the contact must end because the volume has gone.
  section.transform().setPosition({500, 0, 0});
  engine.Tick();
  EXPECT_EQ(RunnerSide(), (Log{"runner:exit:zone"})) << "carried away from under the runner";
}

TEST_F(TriggerPhysicsTest, HugeVolumesAndVeryLongFramesMissNothing) {
  // Reaches 10000 units each way, so the runner is inside from its first frame to its last: one
  // enter ahead of the others and no exit.
  Zone("everywhere", {0, 0, 0}, glm::vec3(20000.0f));
  for (int i = 1; i <= 5; ++i) Zone("z" + std::to_string(i), {i * 1000.0f, 0, 0});
  SceneObject& runner = Runner({-100, 0, 0});
  engine.Tick();
  FrameTo(runner, {5500, 0, 0});
  EXPECT_EQ(RunnerSide(),
            (Log{"runner:enter:everywhere", "runner:enter:z1", "runner:exit:z1", "runner:enter:z2",
                 "runner:exit:z2", "runner:enter:z3", "runner:exit:z3", "runner:enter:z4",
                 "runner:exit:z4", "runner:enter:z5", "runner:exit:z5"}));
}

TEST_F(TriggerPhysicsTest, RefreshTakesABoxOrRoleChangedOnACollider) {
  SceneObject& zone = Zone("zone", {0, 0, 0});
  SceneObject& runner = Runner({3, 0, 0});
  engine.Tick();
  ColliderOf(zone).size = glm::vec3(8.0f);
  // The runner stands still at x = 3 and is reached because the contact range has grown to 0.25 +
  // 4 = 4.25.
  physics->Refresh(ColliderOf(zone));
  engine.Tick();
  EXPECT_EQ(RunnerSide(), (Log{"runner:enter:zone"}));

  log.clear();
  ColliderOf(zone).isTrigger = false;
  physics->Refresh(ColliderOf(zone));
  FrameTo(runner, {-3, 0, 0});
  EXPECT_TRUE(log.empty()) << "no longer a volume: its contact is dropped without an exit";
}

TEST_F(TriggerPhysicsTest, ManyVolumesTakenAwayInAnyOrderLeaveTheRestInPathOrder) {
  // Held as references that can outlive their objects, since most of the zones are destroyed
  // before the test ends.
  std::vector<Ref<SceneObject>> zones;
  for (int i = 0; i < 300; ++i) zones.emplace_back(Zone("z" + std::to_string(i), {i * 2.0f, 0, 0}));
  SceneObject& runner = Runner({-2, 0, 0});
  engine.Tick();
  // Every zone but those at multiples of 50, gone in a scrambled order, some at once.
  for (int k = 0; k < 300; ++k) {
    // 7 shares no factor with 300, so i takes each index exactly once and no zone is destroyed
    // twice. The order jumps about: k = 42 gives 294 and k = 43 gives 1.
    const int i = (k * 7) % 300;
    if (i % 50 == 0) continue;
    // Alternates the two ways of destroying. Because i is odd exactly when k is, even-numbered
    // zones go through Destroy and odd-numbered ones through DestroyNow.
    if (k % 2 == 0) {
      engine.Destroy(*zones[static_cast<std::size_t>(i)]);
    } else {
      engine.DestroyNow(*zones[static_cast<std::size_t>(i)]);
    }
  }
  // One sweep past the last zone, at x = 598. It must pass over the places of 294 removed zones
  // and still report the six that remain, at 0, 100, 200, 300, 400 and 500.
  FrameTo(runner, {700, 0, 0});
  Log expected;
  for (int i = 0; i < 300; i += 50)
    for (const char* what : {"enter", "exit"})
      expected.push_back("runner:" + std::string(what) + ":z" + std::to_string(i));
  EXPECT_EQ(RunnerSide(), expected);
}

}  // namespace
}  // namespace hr::test
