// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <thread>

#include "EventLog.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace hr::test {
namespace {

// Steps an Engine frame by frame and compares what its objects, components, scheduler and static
// services report with the expected order. Lifecycle tests attach Probes that write into one
// shared log, so the sequence of hooks across several objects can be checked as a single list.
// Tests outside the fixture create their own Engine where they need frames or scene objects. Time,
// Random, Debug and Input are reached through static calls, so a scale, script or log switch set
// in a test acts beyond the object at hand.
class EngineTest : public ::testing::Test {
 protected:
  // On an active object the probe wakes inside Add, before log is set, so its awake goes
  // unrecorded and expected lists begin with start. On an inactive object or a template the fields
  // are in place before anything wakes, and awake does appear.
  Probe& AddProbe(SceneObject& object, std::string label) {
    Probe& probe = object.Add<Probe>();
    probe.log = &log;
    probe.label = std::move(label);
    return probe;
  }
  EventLog log;  // outlives the engine, whose teardown still runs destroy hooks
  Engine engine;
};

TEST_F(EngineTest, HandleReadsEmptyOnlyAfterTheFrameThatDestroyedIt) {
  SceneObject& object = engine.CreateSceneObject("doomed");
  Ref<SceneObject> handle(object);
  Ref<Probe> probe(AddProbe(object, "p"));
  engine.Destroy(object);
  EXPECT_TRUE(handle) << "destruction is deferred to the end of the frame";
  EXPECT_TRUE(probe);
  engine.Tick();
  EXPECT_FALSE(handle);
  EXPECT_FALSE(probe);
  // Only the last entry is compared, which leaves open what else the probe logs during its final
  // frame.
  EXPECT_EQ(log.events.back(), "p:destroy");
}

TEST_F(EngineTest, ImmediateDestructionExpiresAtOnceAndTakesChildren) {
  SceneObject& parent = engine.CreateSceneObject("parent");
  SceneObject& child = engine.CreateSceneObject("child", &parent.transform());
  Ref<SceneObject> childHandle(child);
  AddProbe(child, "c");
  // Only the parent is named and no frame runs: the child's destroy hook and the expiry of its
  // handle both happen inside this call.
  engine.DestroyNow(parent);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(log.events, (std::vector<std::string>{"c:destroy"}));
}

TEST_F(EngineTest, StaleHandleNeverAliasesANewObjectInTheSameSlot) {
  Ref<SceneObject> old(engine.CreateSceneObject("a"));
  // Destroying before creating lets the new object take over the old one's place. The ids must
  // still differ, or the old handle would resolve to b.
  engine.DestroyNow(*old);
  SceneObject& fresh = engine.CreateSceneObject("b");
  EXPECT_FALSE(old);
  EXPECT_NE(old.id(), fresh.id());
}

TEST_F(EngineTest, InactiveHierarchyWakesOnFirstActivationInCreationOrder) {
  SceneObject& root = engine.CreateSceneObject("root");
  root.SetActive(false);
  SceneObject& a = engine.CreateSceneObject("a", &root.transform());
  SceneObject& b = engine.CreateSceneObject("b", &root.transform());
  // Object a was created before b, but the probes are added in the order b, a, b. The expected
  // wake order follows the adding of components, not the order of objects in the tree.
  AddProbe(b, "b1");
  AddProbe(a, "a1");
  AddProbe(b, "b2");
  EXPECT_TRUE(log.events.empty());
  root.SetActive(true);
  EXPECT_EQ(log.events, (std::vector<std::string>{"b1:awake", "a1:awake", "b2:awake"}));
  root.SetActive(false);
  root.SetActive(true);
  EXPECT_EQ(log.events.size(), 3u) << "creation hooks run once";
}

TEST_F(EngineTest, AnAwakeThatDestroysItsOwnObjectAtOnceIsSafe) {
  // A service that finds itself a duplicate removes itself this way.
  class Duplicate final : public Behaviour<Duplicate> {
   public:
    void OnCreate() override { engine().DestroyNow(sceneObject()); }
    void OnFirstFrame() override { ADD_FAILURE() << "a destroyed component never starts"; }
  };
  SceneObject& active = engine.CreateSceneObject("active");
  const Ref<SceneObject> activeHandle(active);
  // The reference Add returns is left unused, since the object is already destroyed when the call
  // comes back.
  active.Add<Duplicate>();  // wakes inside Add
  EXPECT_FALSE(activeHandle);
  SceneObject& asleep = engine.CreateSceneObject("asleep");
  asleep.SetActive(false);
  const Ref<SceneObject> asleepHandle(asleep);
  asleep.Add<Duplicate>();
  asleep.SetActive(true);  // wakes inside the activation
  EXPECT_FALSE(asleepHandle);
  // A frame has to pass here: if either component were still queued for its first frame,
  // OnFirstFrame would report the failure.
  engine.Tick();
}

TEST_F(EngineTest, StartRunsOnceBeforeTheFirstUpdate) {
  SceneObject& object = engine.CreateSceneObject("o");
  AddProbe(object, "p");
  engine.RunFrames(2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"p:start", "p:update", "p:update"}));
}

TEST_F(EngineTest, ComponentAddedDuringUpdateRunsFromTheNextFrame) {
  struct Spawner final : Behaviour<Spawner> {
    EventLog* log = nullptr;
    bool spawned = false;
    void OnFrame() override {
      // One probe is enough; the flag keeps later frames from adding more.
      if (spawned) return;
      spawned = true;
      Probe& p = sceneObject().Add<Probe>();
      p.log = log;
      p.label = "late";
    }
  };
  SceneObject& object = engine.CreateSceneObject("o");
  object.Add<Spawner>().log = &log;
  engine.Tick();
  // The probe exists by now but has neither started nor updated: both wait for the next tick,
  // where start still comes before update.
  EXPECT_TRUE(log.events.empty());
  engine.Tick();
  EXPECT_EQ(log.events, (std::vector<std::string>{"late:start", "late:update"}));
}

TEST_F(EngineTest, CopyRemapsReferencesInsideTheTreeAndKeepsOutsideOnes) {
  SceneObject& outside = engine.CreateSceneObject("outside");
  SceneObject& original = engine.CreateAsset("template");
  SceneObject& marker = engine.CreateSceneObject("marker", &original.transform());
  Probe& rootProbe = AddProbe(original, "t");
  Probe& markerProbe = AddProbe(marker, "m");
  // Two references stay inside the tree and one leads out of it. Probe::VisitRefs presents target
  // and buddy to the visitor, so both kinds go through the same path and only those pointing into
  // the tree may change.
  rootProbe.target = Ref<SceneObject>(marker);
  rootProbe.buddy = Ref<Probe>(markerProbe);
  markerProbe.target = Ref<SceneObject>(outside);
  EXPECT_TRUE(log.events.empty()) << "templates never receive lifecycle calls";

  // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is no rotation.
  SceneObject& copy = engine.Copy(original, glm::vec3(3, 0, 0), glm::quat(1, 0, 0, 0));
  auto* copyProbe = copy.Get<Probe>();
  SceneObject* copyMarker = copy.FindChild("marker");
  ASSERT_NE(copyProbe, nullptr);
  ASSERT_NE(copyMarker, nullptr);
  EXPECT_EQ(copyProbe->target.get(), copyMarker);
  EXPECT_EQ(copyProbe->buddy.get(), copyMarker->Get<Probe>());
  EXPECT_EQ(copyMarker->Get<Probe>()->target.get(), &outside);
  EXPECT_FLOAT_EQ(copy.transform().position().x, 3.0f);
  // The log pointer and labels were carried over before the copy woke, so its awakes are recorded,
  // root before child.
  EXPECT_EQ(log.events, (std::vector<std::string>{"t:awake", "m:awake"}));
  EXPECT_FALSE(original.isShown());
}

TEST_F(EngineTest, FindSkipsTheInsidesOfTemplates) {
  SceneObject& asset = engine.CreateAsset("piece");
  engine.CreateSceneObject("EndPoint", &asset.transform());
  EXPECT_EQ(engine.Find("EndPoint"), nullptr);
  EXPECT_EQ(engine.Find("piece"), nullptr);
  SceneObject& copy = engine.Copy(asset);
  // The same name that found nothing a moment ago now resolves, and to the copy's child rather
  // than the template's.
  EXPECT_EQ(engine.Find("EndPoint"), copy.FindChild("EndPoint"));
}

TEST_F(EngineTest, CopyOfALiveTreeWakesOnlyWhenActive) {
  SceneObject& live = engine.CreateSceneObject("live");
  live.SetActive(false);
  AddProbe(live, "l");
  // The copy takes over the inactive flag and stays asleep. Activating it logs a single awake, as
  // the original remains inactive.
  SceneObject& copy = engine.Copy(live);
  EXPECT_TRUE(log.events.empty());
  copy.SetActive(true);
  EXPECT_EQ(log.events, (std::vector<std::string>{"l:awake"}));
}

TEST_F(EngineTest, AwakeThatHidesASiblingKeepsItAsleep) {
  struct Hider final : Behaviour<Hider> {
    Ref<SceneObject> hide;
    void OnCreate() override { hide->SetActive(false); }
    // Visiting the reference lets the copy's Hider point at the copy's own background; unremapped,
    // it would switch off the one in the template.
    void VisitRefs(const RefVisitor& v) override { v(hide); }
  };
  SceneObject& piece = engine.CreateAsset("piece");
  SceneObject& background = engine.CreateSceneObject("bg", &piece.transform());
  piece.Add<Hider>().hide = Ref<SceneObject>(background);
  AddProbe(background, "bg");
  // The root's Hider wakes first and deactivates bg before the probe there has had its turn, so
  // waking must look at the active state again for each component instead of trusting a list made
  // beforehand.
  SceneObject& copy = engine.Copy(piece);
  EXPECT_FALSE(copy.FindChild("bg")->activeFlag());
  EXPECT_TRUE(log.events.empty());
}

TEST_F(EngineTest, DestroyDuringFlushIsFlushedInTheSameFrame) {
  struct Chain final : Behaviour<Chain> {
    Ref<SceneObject> next;
    void OnDestroyed() override {
      // Runs while the engine is already working through its pending destructions, so b joins the
      // queue in the middle of the flush. The single tick below must still reach it.
      if (next) engine().Destroy(*next);
    }
  };
  SceneObject& a = engine.CreateSceneObject("a");
  SceneObject& b = engine.CreateSceneObject("b");
  a.Add<Chain>().next = Ref<SceneObject>(b);
  Ref<SceneObject> bHandle(b);
  engine.Destroy(a);
  engine.Tick();
  EXPECT_FALSE(bHandle);
}

TEST_F(EngineTest, SceneSwitchDestroysAllButKeptObjectsAndNotifies) {
  SceneObject& kept = engine.CreateSceneObject("kept");
  SceneObject& keptChild = engine.CreateSceneObject("keptChild", &kept.transform());
  SceneObject& gone = engine.CreateSceneObject("gone");
  engine.KeepAcrossScenes(keptChild);  // marks the whole root
  Ref<SceneObject> keptHandle(kept), goneHandle(gone);
  std::vector<std::string> changes;
  engine.OnSceneChanged(
      [&](const std::string& from, const std::string& to) { changes.push_back(from + ">" + to); });
  // No tick follows: by the time LoadScene returns, unkept objects are gone and the observer has
  // been told. The expected text also shows that a new engine's scene is named Game.
  engine.LoadScene("Menu");
  EXPECT_TRUE(keptHandle);
  EXPECT_FALSE(goneHandle);
  EXPECT_EQ(changes, (std::vector<std::string>{"Game>Menu"}));
  EXPECT_EQ(engine.sceneName(), "Menu");
}

TEST_F(EngineTest, DelayedCallsRunInDueOrderOnScaledTimeAndStandStillAtScaleZero) {
  SceneObject& object = engine.CreateSceneObject("o");
  Probe& probe = AddProbe(object, "p");
  std::vector<std::string> ran;
  // The later call is registered first, so running them in order of registration would fail.
  probe.CallLater("Late", 0.5f, [&] { ran.push_back("Late"); });
  probe.CallLater("Early", 0.1f, [&] { ran.push_back("Early"); });
  Time::setScale(0.0f);
  engine.RunFrames(60);
  EXPECT_TRUE(ran.empty());
  Time::setScale(1.0f);
  engine.RunFrames(6);  // 0.1 s
  EXPECT_EQ(ran, (std::vector<std::string>{"Early"}));
  // With the 6 frames before, this makes 30 frames or 0.5 s of scaled time, just when Late is due.
  // The 60 frames at scale zero count for nothing.
  engine.RunFrames(24);
  EXPECT_EQ(ran, (std::vector<std::string>{"Early", "Late"}));
}

TEST_F(EngineTest, DelayedCallIsDroppedWithItsComponent) {
  SceneObject& object = engine.CreateSceneObject("o");
  Probe& probe = AddProbe(object, "p");
  bool ran = false;
  probe.CallLater("Never", 0.1f, [&] { ran = true; });
  engine.Destroy(object);
  // Twenty default frames are about 0.33 s, well past the 0.1 s delay, so the call would have run
  // had it survived its component.
  engine.RunFrames(20);
  EXPECT_FALSE(ran);
}

TEST_F(EngineTest, DelayedCallObserverSeesTheMethodName) {
  SceneObject& object = engine.CreateSceneObject("o");
  Probe& probe = AddProbe(object, "p");
  std::vector<std::string> names;
  const hr::Connection watch = engine.scheduler().invoked().Connect(
      [&](const Component&, const std::string& name) { names.push_back(name); });
  // The work itself is empty: the observer is given the name passed to CallLater along with the
  // component.
  probe.CallLater("PerfectDelay", 0.0f, [] {});
  engine.Tick();
  EXPECT_EQ(names, (std::vector<std::string>{"PerfectDelay"}));
}

// Counts before it waits, so starting the routine already adds one. The coroutine holds a
// reference, not a copy, and the counter must therefore outlive it.
Routine CountFrames(int& counter) {
  for (;;) {
    ++counter;
    co_await NextFrame{};
  }
}

Routine WaitTwice(std::vector<std::int64_t>& frames) {
  co_await WaitSeconds{0.25f};
  frames.push_back(Time::frameCount());
  co_await WaitSeconds{0.25f};
  frames.push_back(Time::frameCount());
}

TEST_F(EngineTest, RoutineStopsWhenItsObjectIsDeactivatedOrDestroyed) {
  SceneObject& object = engine.CreateSceneObject("o");
  Probe& probe = AddProbe(object, "p");
  int counter = 0;
  probe.StartRoutine(CountFrames(counter));
  EXPECT_EQ(counter, 1) << "a routine runs at once up to its first wait";
  engine.RunFrames(3);
  EXPECT_EQ(counter, 4);
  // Deactivation ends the routine for good: after reactivation three more frames leave the counter
  // at 4.
  object.SetActive(false);
  object.SetActive(true);
  engine.RunFrames(3);
  EXPECT_EQ(counter, 4);

  // Starting adds one (5). Destroy is deferred, so the next frame still resumes the routine once
  // (6) before the object goes.
  probe.StartRoutine(CountFrames(counter));
  engine.Destroy(object);
  engine.RunFrames(3);
  EXPECT_EQ(counter, 6) << "runs once more in the frame that destroys it, then never";
  EXPECT_EQ(engine.scheduler().runningRoutines(), 0u);
}

TEST_F(EngineTest, RoutineWaitsCarryTheirOvershoot) {
  SceneObject& object = engine.CreateSceneObject("o");
  Probe& probe = AddProbe(object, "p");
  std::vector<std::int64_t> frames;
  probe.StartRoutine(WaitTwice(frames));
  // The first wait ends at 0.3 s, 0.05 s late, and the second is measured from 0.25 s. Measured
  // from 0.3 s it would be due at 0.55 s, which is frame 6 instead of 5.
  engine.RunFrames(10, 0.1f);  // due at 0.25 and 0.5: frames 3 and 5
  EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 5}));
}

TEST(TimeTest, FrameTimeIsClampedAndScaled) {
  Engine engine;
  engine.Tick(1.0f);
  EXPECT_FLOAT_EQ(Time::frameTime(), Time::kLongestFrame);
  Time::setScale(0.5f);
  engine.Tick(0.1f);
  EXPECT_FLOAT_EQ(Time::frameTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::rawFrameTime(), 0.1f);
  // Two ticks give 2, so a new Engine starts the static frame count from zero.
  EXPECT_EQ(Time::frameCount(), 2);
  engine.Tick();
  EXPECT_FLOAT_EQ(Time::rawFrameTime(), Time::kFixedStep);
}

// An advertisement over the game and the window in the background each hold the game; either
// ending, in either order, leaves it held while the other lasts.
TEST(TimeTest, EachPauseReasonEndsOnlyItsOwnPause) {
  using Reason = Time::PauseReason;
  for (const bool coveredEndsFirst : {true, false}) {
    SCOPED_TRACE(coveredEndsFirst ? "the ad ends first" : "the window comes back first");
    Engine engine;
    Time::setPaused(Reason::Covered, true);
    Time::setPaused(Reason::Background, true);
    Time::setPaused(Reason::Background, true);  // told twice, still one pause
    // Each order gets a fresh engine, and first names the reason that ends while the other still
    // holds the game.
    const Reason first = coveredEndsFirst ? Reason::Covered : Reason::Background;
    const Reason second = coveredEndsFirst ? Reason::Background : Reason::Covered;
    Time::setPaused(first, false);
    engine.Tick(0.1f);
    EXPECT_EQ(Time::frameTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::rawFrameTime(), 0.1f) << "unscaled time runs on";
    EXPECT_TRUE(Time::paused(second));
    EXPECT_FALSE(Time::paused(first));
    Time::setPaused(second, false);
    engine.Tick(0.1f);
    EXPECT_FLOAT_EQ(Time::frameTime(), 0.1f);
    EXPECT_FALSE(Time::paused());
  }
}

TEST(TransformTest, WorldAndLocalPoseThroughAParent) {
  Engine engine;
  SceneObject& parent = engine.CreateSceneObject("parent");
  SceneObject& child = engine.CreateSceneObject("child", &parent.transform());
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  child.transform().setLocalPosition({0, 0, 2});
  // Turning 90 degrees about y carries local +z onto world +x.
  const glm::vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 12.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  const glm::vec3 f = parent.transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);

  child.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(glm::length(child.transform().position()), 0.0f, 1e-4f);
  // Under the parent at x = 10, turned 90 degrees, the world origin is local (0, 0, -10).
  // Detaching has to rewrite that local position; kept as it was, it would put the child at world
  // z = -10.
  child.transform().SetParent(nullptr);
  EXPECT_NEAR(glm::length(child.transform().position()), 0.0f, 1e-4f)
      << "reparenting keeps the world pose";
}

TEST(TransformTest, LastSiblingMovesToTheEndAndARootStaysPut) {
  Engine engine;
  SceneObject& parent = engine.CreateSceneObject("parent");
  SceneObject& a = engine.CreateSceneObject("a", &parent.transform());
  engine.CreateSceneObject("b", &parent.transform());
  engine.CreateSceneObject("c", &parent.transform());
  a.transform().SetAsLastSibling();
  std::vector<std::string> order;
  for (const auto& child : parent.transform().children()) order.push_back(child->name());
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "a"}));
  parent.transform().SetAsLastSibling();  // a root: nothing to reorder
  EXPECT_EQ(parent.transform().parent(), nullptr);
  EXPECT_EQ(parent.transform().childCount(), 3u);
}

TEST(TransformTest, TranslateInWorldAndSelfSpace) {
  Engine engine;
  SceneObject& o = engine.CreateSceneObject("o");
  o.transform().setEulerAngles({0, 90, 0});
  // Self space follows the object's own axes: after the 90 degree turn its +z is world +x, so x
  // becomes 4. The World move below ignores the turn and adds 4 to z.
  o.transform().Translate({0, 0, 4}, Space::Self);
  EXPECT_NEAR(o.transform().position().x, 4.0f, 1e-4f);
  o.transform().Translate({0, 0, 4}, Space::World);
  EXPECT_NEAR(o.transform().position().z, 4.0f, 1e-4f);
}

TEST(TransformTest, EulerAnglesRoundTrip) {
  const glm::vec3 cases[] = {{0, 90, 0}, {30, 45, 10}, {0, 0, 0}, {10, 200, 300}, {0, 270, 0}};
  for (const glm::vec3& angles : cases) {
    const glm::quat q = Transform::FromEuler(angles);
    const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
    // Rotations are compared instead of angles, because different angle triples can describe the
    // same turn. The absolute value is needed since q and -q are the same rotation, with a dot
    // product of -1.
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f)
        << angles.x << "," << angles.y << "," << angles.z;
  }
  // For a plain turn about y the angle itself must come back, not just an equivalent triple.
  const glm::vec3 e = Transform::ToEuler(Transform::FromEuler({0, 45, 0}));
  EXPECT_NEAR(e.y, 45.0f, 1e-3f);
}

TEST(TransformTest, RotateAndScale) {
  Engine engine;
  SceneObject& o = engine.CreateSceneObject("o");
  o.transform().Rotate({0, 1, 0}, Space::World);
  o.transform().Rotate({0, 1, 0}, Space::World);
  // The two turns of one degree add up to 2, so Rotate works on top of the present rotation and
  // takes degrees.
  EXPECT_NEAR(o.transform().eulerAngles().y, 2.0f, 1e-3f);
  SceneObject& c = engine.CreateSceneObject("c", &o.transform());
  o.transform().setLocalScale(glm::vec3(2));
  c.transform().setLocalScale(glm::vec3(3));
  // World scale multiplies down the tree: 2 from the parent times 3 of its own.
  EXPECT_FLOAT_EQ(c.transform().lossyScale().x, 6.0f);
}

TEST(RandomTest, RangesAndScriptedDraws) {
  Random::Seed(7);
  bool sawLow = false, sawHigh = false;
  // Whole-number ranges leave out the upper bound, so 99 is the highest draw; float ranges may
  // reach theirs. With 2000 draws over 100 values, missing 0 or 99 is very unlikely, and the fixed
  // seed makes the outcome repeatable.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 100);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 100);
    sawLow |= v == 0;
    sawHigh |= v == 99;
    const float f = Random::Range(2.0f, 3.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 3.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range gives back its lower bound instead of failing.
  EXPECT_EQ(Random::Range(5, 5), 5);

  // Scripted values replace the random ones and are handed out in order, one for each draw.
  Random::Script({42, 0.25f});
  EXPECT_EQ(Random::Range(0, 100), 42);
  EXPECT_FLOAT_EQ(Random::value(), 0.25f);
  Random::Script({1.0f});
  // The value 1 would fit the range 0 to 3; what is refused is a float scripted where a whole
  // number is drawn.
  EXPECT_THROW(Random::Range(0, 3), std::logic_error);
  // Returns Random to real draws, so the script does not reach into tests that run later in the
  // same process.
  Random::ClearScript();
}

TEST(RandomTest, SameSeedSameSequence) {
  auto draw = [] {
    std::vector<int> v;
    for (int i = 0; i < 20; ++i) v.push_back(Random::Range(0, 1000));
    return v;
  };
  Random::Seed(99);
  const auto a = draw();
  // Seeding again must restart the sequence; without it the second draw would go on from the 21st
  // number.
  Random::Seed(99);
  EXPECT_EQ(a, draw());
}

TEST(LogTest, SwitchSilencesTheLogButObserversStillHear) {
  Debug::SetConsoleEnabled(false);
  LogCapture capture;
  Debug::Log("on");
  Debug::SetLogEnabled(false);
  Debug::Log("off");
  // Each captured line keeps the switch's state from the moment it was logged, so turning the log
  // on again does not change the second one.
  Debug::SetLogEnabled(true);
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_TRUE(capture.lines()[0].enabled);
  EXPECT_FALSE(capture.lines()[1].enabled);
  EXPECT_EQ(capture.Shown(), (std::vector<std::string>{"on"}));
  Debug::SetConsoleEnabled(true);
}

TEST(MainThreadQueueTest, WorkPostedFromAnotherThreadRunsInTheNextFrame) {
  Engine engine;
  std::vector<std::thread::id> ranOn;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      engine.mainThread().Post([&] { ranOn.push_back(std::this_thread::get_id()); });
  });
  // Joining first means the check below cannot race with the worker, and that all 100 posts are
  // queued before the tick. A std::thread destroyed while still joinable would end the process.
  worker.join();
  EXPECT_TRUE(ranOn.empty());
  engine.Tick();
  ASSERT_EQ(ranOn.size(), 100u);
  // The posted work reports the thread it runs on: it must be the one that ticks the engine, not
  // the one that posted.
  EXPECT_EQ(ranOn.front(), std::this_thread::get_id());
}

TEST(InputTest, KeyPressIsSeenForExactlyOneFrame) {
  Engine engine;
  // A queued press is invisible until a tick takes it in, and the tick after that clears it.
  Input::QueueKeyDown(KeyCode::Q);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
  engine.Tick();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
  engine.Tick();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
}

}  // namespace
}  // namespace hr::test
