// SPDX-License-Identifier: MIT
// Which components start and update in which frame, and in which order, when objects are
// hidden and shown around the start and update passes: hidden objects cost nothing while they
// wait, and their components come back exactly where they would have stood.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EventLog.h"
#include "platform/engine/Engine.h"

namespace hr::test {
namespace {

using Events = std::vector<std::string>;

// A probe that can act on others from its OnFirstFrame or OnFrame.
class Actor final : public Behaviour<Actor> {
 public:
  void OnFirstFrame() override {
    log->Add(label + ":start");
    if (onStart) onStart();
  }
  void OnFrame() override {
    log->Add(label + ":update");
    if (onUpdate) onUpdate();
  }

  EventLog* log = nullptr;
  std::string label;
  std::function<void()> onStart;
  std::function<void()> onUpdate;
};

class FrameQueuesTest : public ::testing::Test {
 protected:
  Actor& Make(const std::string& label) {
    SceneObject& object = engine.CreateSceneObject(label);
    Actor& actor = object.Add<Actor>();
    actor.log = &log;
    actor.label = label;
    return actor;
  }
  Events Frame() {
    log.Clear();
    engine.Tick();
    return log.events;
  }

  EventLog log;
  Engine engine;
};

TEST_F(FrameQueuesTest, AComponentHiddenBeforeItsStartStartsWhenShownAheadOfLaterOnes) {
  Actor& hidden = Make("hidden");
  Make("shown");
  hidden.sceneObject().SetActive(false);
  EXPECT_EQ(Frame(), (Events{"shown:start", "shown:update"}));
  EXPECT_EQ(Frame(), (Events{"shown:update"}));

  Make("later");
  hidden.sceneObject().SetActive(true);
  EXPECT_EQ(Frame(), (Events{"hidden:start", "later:start", "hidden:update", "shown:update",
                             "later:update"}))
      << "the hidden one kept its place in the queue, before the one woken after it";
}

TEST_F(FrameQueuesTest, ADisabledComponentStartsOnceEnabled) {
  Actor& disabled = Make("disabled");
  disabled.setEnabled(false);
  EXPECT_EQ(Frame(), Events{});
  disabled.setEnabled(true);
  EXPECT_EQ(Frame(), (Events{"disabled:start", "disabled:update"}));
}

// An OnFirstFrame that shows a hidden component: one queued after it starts in the same pass, one
// queued before it (already passed over) in the next frame.
struct ShownByAStartCase {
  const char* name;
  bool hiddenFirst;
  bool bothWaitedAFrame;  // both were hidden through a frame, then the shower was shown
  Events first, second;
};

TEST_F(FrameQueuesTest, AComponentShownByAStartStartsInThatPassOnlyIfThePassHasNotPassedIt) {
  const Events together{"shower:start", "hidden:start", "shower:update", "hidden:update"};
  const ShownByAStartCase cases[] = {
      {"shown one queued later", false, false, together, {"shower:update", "hidden:update"}},
      {"shown one queued later, both waiting",
       false,
       true,
       together,
       {"shower:update", "hidden:update"}},
      {"shown one queued earlier",
       true,
       false,
       {"shower:start", "shower:update"},
       {"hidden:start", "hidden:update", "shower:update"}},
  };
  for (const ShownByAStartCase& c : cases) {
    SCOPED_TRACE(c.name);
    Actor* hidden = nullptr;
    Actor* shower = nullptr;
    if (c.hiddenFirst) hidden = &Make("hidden");
    shower = &Make("shower");
    if (!c.hiddenFirst) hidden = &Make("hidden");
    hidden->sceneObject().SetActive(false);
    shower->onStart = [hidden] { hidden->sceneObject().SetActive(true); };
    if (c.bothWaitedAFrame) {
      shower->sceneObject().SetActive(false);
      EXPECT_EQ(Frame(), Events{});
      shower->sceneObject().SetActive(true);
    }
    EXPECT_EQ(Frame(), c.first);
    EXPECT_EQ(Frame(), c.second);
    for (SceneObject* root : engine.Roots()) engine.DestroyNow(*root);
  }
}

// An OnFrame that shows or hides another, started component: the walk is in creation order and
// a component is updated if it qualifies when the walk reaches it.
struct DuringTheWalkCase {
  const char* name;
  bool actorFirst;  // the acting component was made before the other
  bool show;
  Events frame;
};

TEST_F(FrameQueuesTest, ShowingOrHidingDuringTheUpdateWalkCountsOnlyAheadOfTheWalk) {
  const DuringTheWalkCase cases[] = {
      {"shown ahead of the walk", true, true, {"actor:update", "other:update"}},
      {"shown behind the walk", false, true, {"actor:update"}},
      {"hidden ahead of the walk", true, false, {"actor:update"}},
      {"hidden behind the walk", false, false, {"other:update", "actor:update"}},
  };
  for (const DuringTheWalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Actor* other = nullptr;
    if (!c.actorFirst) other = &Make("other");
    Actor& actor = Make("actor");
    if (c.actorFirst) other = &Make("other");
    Frame();  // both started
    if (c.show) other->sceneObject().SetActive(false);
    Frame();
    bool acted = false;
    actor.onUpdate = [&, other] {
      if (!std::exchange(acted, true)) other->sceneObject().SetActive(c.show);
    };
    EXPECT_EQ(Frame(), c.frame);
    for (SceneObject* root : engine.Roots()) engine.DestroyNow(*root);
  }
}

TEST_F(FrameQueuesTest, AComponentDestroyedAtOnceByAnEarlierUpdateIsNotUpdated) {
  Actor& first = Make("first");
  Actor& second = Make("second");
  Frame();
  first.onUpdate = [this, doomed = Ref<SceneObject>(second.sceneObject())] {
    if (SceneObject* object = doomed.get()) engine.DestroyNow(*object);
  };
  EXPECT_EQ(Frame(), (Events{"first:update"}));
  EXPECT_EQ(Frame(), (Events{"first:update"}));
}

}  // namespace
}  // namespace hr::test
