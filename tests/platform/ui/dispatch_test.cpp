// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Text.h"

namespace hr::test {
namespace {

using Strings = std::vector<std::string>;

using DispatchTest = UiFixture;

TEST_F(DispatchTest, TheLaterOfOverlappingSiblingsTakesTheClick) {
  // The layout values are anchorMin, anchorMax, pivot, size and position. Both buttons are
  // centred, so the middle of the 100-unit front one also lies inside the 400-unit back one.
  LoggingButton("back", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  SceneObject& front = LoggingButton("front");
  ClickOn(front);
  EXPECT_EQ(log, Strings{"front"});
}

TEST_F(DispatchTest, ChildrenDrawOverTheirParentAndOverEarlierSubtrees) {
  SceneObject& first =
      LoggingButton("first", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  // The child takes the default 100 by 100 layout in the middle of its 400 by 400 parent, so a
  // click on its centre is inside both, and the child wins.
  SceneObject& child = LoggingButton("child", first);
  LoggingButton("second", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {100, 0}});
  ClickOn(child);
  EXPECT_EQ(log, Strings{"child"});
}

TEST_F(DispatchTest, HigherSortingOrderWinsOverLaterHierarchy) {
  canvas->sortingOrder = 5;
  LoggingButton("popup");
  SceneObject& hudCanvas = engine.CreateSceneObject("Hud");
  hudCanvas.Add<Canvas>().sortingOrder = 1;
  SceneObject& hud = LoggingButton("hud", hudCanvas);
  ClickOn(hud);
  EXPECT_EQ(log, Strings{"popup"});
  // Going from 5 to 0 drops this canvas below the other's 1. The same click then reaches "hud", so
  // the order in force at the time of the click is what counts.
  canvas->sortingOrder = 0;
  ClickOn(hud);
  EXPECT_EQ(log, (Strings{"popup", "hud"}));
}

TEST_F(DispatchTest, ClicksFallThroughWhatCannotBeHit) {
  struct Case {
    const char* name;
    void (*hide)(SceneObject& front);
  };
  // Each row makes the front button unhittable in a different way, while the back one stays as it
  // was.
  const Case cases[] = {
      {"inactive object", [](SceneObject& f) { f.SetActive(false); }},
      {"not a raycast target", [](SceneObject& f) { f.Get<Image>()->raycastTarget = false; }},
      {"graphic disabled", [](SceneObject& f) { f.Get<Image>()->setEnabled(false); }},
      {"scaled to nothing",
       [](SceneObject& f) {
         f.transform().setLocalScale({0, 0, 1});
       }},
      {"off its canvas", [](SceneObject& f) { f.transform().SetParent(nullptr); }},
  };
  // The pair is built and destroyed within each pass, so no leftover button can take a later row's
  // click. The front one is destroyed through its own reference, since one row moves it out of the
  // canvas.
  for (const Case& c : cases) {
    SceneObject& back = LoggingButton("back");
    SceneObject& front = LoggingButton("front");
    c.hide(front);
    log.clear();
    // Both buttons share the default layout, so the centre of the back one is also where the front
    // one was.
    ClickOn(back);
    EXPECT_EQ(log, Strings{"back"}) << c.name;
    engine.DestroyNow(back);
    engine.DestroyNow(front);
  }
}

TEST_F(DispatchTest, ADisabledCanvasHidesItsWholeTree) {
  SceneObject& back = LoggingButton("back");
  SceneObject& overlay = engine.CreateSceneObject("Overlay");
  Canvas& overlayCanvas = overlay.Add<Canvas>();
  overlayCanvas.sortingOrder = 10;
  LoggingButton("overlay", overlay);
  // The overlay's button keeps its own image and button enabled. Disabling the canvas above it is
  // enough to take it out of the hit test, despite the sorting order of 10.
  overlayCanvas.setEnabled(false);
  ClickOn(back);
  EXPECT_EQ(log, Strings{"back"});
}

TEST_F(DispatchTest, AClickOnAChildIconBubblesToTheParentButton) {
  SceneObject& play =
      LoggingButton("play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, {0, 0}});
  // Pinned to the left edge, the icon covers 10 to 90 of the parent's 300 units. It has no button
  // or click component of its own, so the click climbs to "play".
  SceneObject& icon = Element("icon", play, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {80, 80}, {10, 0}});
  icon.Add<Image>();
  // At 600 units the caption sticks out 150 on either side of its parent and so lies over the icon
  // as a later sibling. The hit is still the icon, so this text doesn't catch the click.
  SceneObject& caption =
      Element("caption", play, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100}, {0, 0}});
  caption.Add<Text>().text = "PLAY";
  UiSystem::ClickEvent seen;
  const hr::Connection watch =
      ui->clicks().Connect([&](const UiSystem::ClickEvent& e) { seen = e; });

  ClickOn(icon);
  EXPECT_EQ(log, Strings{"play"});
  ASSERT_NE(seen.hit, nullptr);
  EXPECT_EQ(seen.hit->name(), "icon");
  ASSERT_NE(seen.handler, nullptr);
  EXPECT_EQ(seen.handler->name(), "play");
  EXPECT_TRUE(seen.delivered);
}

TEST_F(DispatchTest, ANonInteractableButtonSwallowsTheClickButTellsItsOwnObject) {
  // Anchors from 0 to 1 with no extra size stretch the panel over its whole parent, so it lies
  // behind both buttons and is also their parent.
  SceneObject& panel = LoggingButton("panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  LoggingButton("behind", panel);
  SceneObject& locked = LoggingButton("locked", panel);
  // A button that isn't interactable still claims the click: it becomes the handler and stops the
  // bubbling, but the event counts as undelivered. The probe on the same object is told all the
  // same.
  locked.Get<Button>()->interactable = false;
  auto& probe = locked.Add<ClickProbe>();
  probe.log = &log;
  probe.label = "locked-probe";
  UiSystem::ClickEvent seen;
  const hr::Connection watch =
      ui->clicks().Connect([&](const UiSystem::ClickEvent& e) { seen = e; });

  ClickOn(locked);
  EXPECT_EQ(log, Strings{"locked-probe"})
      << "neither the button, its neighbours, what is behind nor its parent; only its object";
  EXPECT_EQ(seen.handler, &locked);
  EXPECT_FALSE(seen.delivered);
  EXPECT_FALSE(ui->Click(UiSystem::ScreenCenter(locked)));
}

TEST_F(DispatchTest, ADisabledButtonLetsTheClickBubbleOn) {
  SceneObject& row = LoggingButton("row", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  SceneObject& cell = LoggingButton("cell", row);
  // Unlike a button that isn't interactable, a disabled one is passed over when a handler is
  // sought. The cell's image is still what gets hit, and the click climbs from there to the row.
  cell.Get<Button>()->setEnabled(false);
  ClickOn(cell);
  EXPECT_EQ(log, Strings{"row"});
}

TEST_F(DispatchTest, ClickNotifiedComponentsAreToldInComponentOrder) {
  SceneObject& tile = Element("tile");
  tile.Add<Image>();
  auto& before = tile.Add<ClickProbe>();
  // The button takes its turn among the object's components like the probes do, so its listeners
  // run after "before" and ahead of "after".
  tile.Add<Button>().clicked.Connect([this] { log.push_back("button"); });
  auto& after = tile.Add<ClickProbe>();
  auto& disabled = tile.Add<ClickProbe>();
  // The first element spells out the pair type, which the braces after it then follow.
  for (auto [probe, label] :
       {std::pair{&before, "before"}, {&after, "after"}, {&disabled, "off"}}) {
    probe->log = &log;
    probe->label = label;
  }
  disabled.setEnabled(false);
  ClickOn(tile);
  EXPECT_EQ(log, (Strings{"before", "button", "after"}));
}

TEST_F(DispatchTest, AClickNotifiedComponentTakesTheClickWithoutAButton) {
  SceneObject& panel = LoggingButton("panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  SceneObject& card = Element("card", panel);
  card.Add<Image>();
  auto& probe = card.Add<ClickProbe>();
  probe.log = &log;
  probe.label = "card";
  ClickOn(card);
  EXPECT_EQ(log, Strings{"card"}) << "the click stops at the first object that takes it";
  // With the probe off, nothing on the card takes clicks, so the second click bubbles to the
  // panel. The log isn't cleared between the two.
  probe.setEnabled(false);
  ClickOn(card);
  EXPECT_EQ(log, (Strings{"card", "panel"})) << "a disabled one does not";
}

TEST_F(DispatchTest, AListenerAddedDuringAClickFiresFromTheNextClickOn) {
  SceneObject& button = Element("button");
  button.Add<Image>();
  auto& clicked = button.Add<Button>().clicked;
  // This listener adds another one on every click. The second click runs "first" and the one added
  // by the first click, while the one it adds itself waits for a third, so "added" appears once.
  clicked.Connect([&] {
    log.push_back("first");
    clicked.Connect([&] { log.push_back("added"); });
  });
  ClickOn(button);
  EXPECT_EQ(log, Strings{"first"});
  ClickOn(button);
  EXPECT_EQ(log, (Strings{"first", "first", "added"}));
}

TEST_F(DispatchTest, ListenersRemovedDuringAClickAreNotCalledAgain) {
  SceneObject& button = Element("button");
  button.Add<Image>();
  auto& clicked = button.Add<Button>().clicked;
  clicked.Connect([&] {
    log.push_back("first");
    // The list is emptied while it is being run. "second" was connected before the click, yet it
    // is skipped in this same round and not just in later ones.
    clicked.DisconnectAll();
  });
  clicked.Connect([&] { log.push_back("second"); });
  ClickOn(button);
  ClickOn(button);
  EXPECT_EQ(log, Strings{"first"});
}

TEST_F(DispatchTest, AButtonThatDestroysItsObjectOnClickIsSafe) {
  SceneObject& dialog = Element("dialog");
  dialog.Add<Image>();
  auto& button = dialog.Add<Button>();
  auto& probe = dialog.Add<ClickProbe>();
  probe.log = &log;
  probe.label = "probe";
  // The button sits before the probe on the object, so the dialog is gone before the probe's own
  // turn comes.
  button.clicked.Connect([&] { engine.DestroyNow(dialog); });
  // Connect can name an owner. This listener belongs to the probe and is dropped with it, while
  // the one below has no owner and still runs, although the button it was connected to no longer
  // exists.
  button.clicked.Connect(probe, [&] { log.push_back("owned by probe"); });
  button.clicked.Connect([&] { log.push_back("free"); });
  ClickOn(dialog);
  EXPECT_EQ(log, Strings{"free"}) << "calls into the destroyed object are dropped, others run";
  EXPECT_EQ(engine.Find("dialog"), nullptr);
}

TEST_F(DispatchTest, EachClickOfAFrameSeesWhatTheClicksBeforeItDid) {
  SceneObject& back = LoggingButton("back");
  SceneObject& close = LoggingButton("close");
  close.Get<Button>()->clicked.Connect([&] { close.SetActive(false); });
  const glm::vec2 point = UiSystem::ScreenCenter(close);
  // Both clicks are queued for a single tick at the same point. The first logs "close" and then
  // switches that button off, so the second, hit-tested afterwards, finds "back" underneath.
  Input::QueueClick(point);
  Input::QueueClick(point);
  engine.Tick();
  EXPECT_EQ(log, (Strings{"close", "back"}));
  (void)back;
}

TEST_F(DispatchTest, AMissReportsNothingHit) {
  LoggingButton("button");
  int observed = 0;
  // The event starts out filled with non-null values, so the nulls checked below must come from
  // the reported miss.
  UiSystem::ClickEvent seen{{0, 0}, canvasObject, canvasObject, true};
  const hr::Connection watch = ui->clicks().Connect([&](const UiSystem::ClickEvent& e) {
    ++observed;
    seen = e;
  });
  // This is close to the screen's corner, far from the centred button. A click that hits nothing
  // is still reported, once.
  ClickAt({5, 5});
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(observed, 1);
  EXPECT_EQ(seen.hit, nullptr);
  EXPECT_EQ(seen.handler, nullptr);
  EXPECT_FALSE(seen.delivered);
}

TEST_F(DispatchTest, ClicksAreDispatchedBeforeTheFramesUpdates) {
  class Watcher final : public Behaviour<Watcher> {
   public:
    std::vector<std::string>* log = nullptr;
    void OnFrame() override { log->push_back("update"); }
  };
  SceneObject& button = LoggingButton("button");
  engine.CreateSceneObject("watcher").Add<Watcher>().log = &log;
  // A first tick gets the watcher going, and its log entry is thrown away. The tick made by the
  // click then leaves exactly one click followed by one update.
  engine.Tick();
  log.clear();
  ClickOn(button);
  EXPECT_EQ(log, (Strings{"button", "update"}));
}

TEST_F(DispatchTest, AClonedButtonHasItsOwnClickList) {
  SceneObject& original = LoggingButton("original");
  SceneObject& copy = engine.Copy(original, &canvasObject->transform());
  // Moved 300 units aside, the 100-unit copy no longer overlaps the original, so each click can
  // reach just one of them.
  copy.Get<UiRect>()->anchoredPosition = {300, 0};
  // Clearing the copy's listeners must leave the original's alone, which the "original" entry in
  // the log shows.
  copy.Get<Button>()->clicked.DisconnectAll();
  copy.Get<Button>()->clicked.Connect([this] { log.push_back("copy"); });
  ClickOn(original);
  ClickOn(copy);
  EXPECT_EQ(log, (Strings{"original", "copy"}));
}

TEST(ButtonTest, PressFiresOnlyWhenInteractableEnabledAndActive) {
  struct Case {
    bool interactable, enabled, active, fires;
  };
  const Case cases[] = {
      {true, true, true, true},
      {false, true, true, false},
      {true, false, true, false},
      {true, true, false, false},
  };
  Engine engine;
  // Press is called directly, with no canvas or UI system involved. Each row after the first turns
  // off one of the three conditions, and that alone must stop the listener and make Press return
  // false.
  for (const Case& c : cases) {
    SceneObject& object = engine.CreateSceneObject("button");
    auto& button = object.Add<Button>();
    int fired = 0;
    button.clicked.Connect([&] { ++fired; });
    button.interactable = c.interactable;
    button.setEnabled(c.enabled);
    object.SetActive(c.active);
    EXPECT_EQ(button.Press(), c.fires);
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    // The listener refers to this pass's counter, so the button goes before the counter does.
    engine.DestroyNow(object);
  }
}

}  // namespace
}  // namespace hr::test
