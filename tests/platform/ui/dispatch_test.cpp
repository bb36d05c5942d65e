// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Text.h"

namespace hr::test {
namespace {

using Strings = std::vector<std::string>;

using DispatchTest = UiFixture;

// Both buttons are centred on the canvas, so the middle of the small front one lies inside the 400
// unit back one as well. Creation order alone decides.
TEST_F(DispatchTest, TheLaterOfOverlappingSiblingsTakesTheClick) {
  LoggingButton("back", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  GameObject& front = LoggingButton("front");
  ClickOn(front);
  EXPECT_EQ(log, Strings{"front"});
}

TEST_F(DispatchTest, ChildrenDrawOverTheirParentAndOverEarlierSubtrees) {
  // The child is a 100 unit square in the middle of its 400 unit parent, so the click lies on both
  // and must go to the child.
  GameObject& first =
      LoggingButton("first", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400}, {0, 0}});
  GameObject& child = LoggingButton("child", first);
  LoggingButton("second", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50}, {100, 0}});
  ClickOn(child);
  EXPECT_EQ(log, Strings{"child"});
}

TEST_F(DispatchTest, HigherSortingOrderWinsOverLaterHierarchy) {
  // Both buttons sit in the middle of their canvases and overlap. The Hud canvas is created later,
  // yet 5 beats 1.
  canvas->sortingOrder = 5;
  LoggingButton("popup");
  GameObject& hudCanvas = engine.CreateGameObject("Hud");
  hudCanvas.AddComponent<Canvas>().sortingOrder = 1;
  GameObject& hud = LoggingButton("hud", hudCanvas);
  ClickOn(hud);
  EXPECT_EQ(log, Strings{"popup"});
  // Now 0 is below 1 and the same click goes to the hud, so the order must be read at the time of
  // the click and not once at creation.
  canvas->sortingOrder = 0;
  ClickOn(hud);
  EXPECT_EQ(log, (Strings{"popup", "hud"}));
}

TEST_F(DispatchTest, ClicksFallThroughWhatCannotBeHit) {
  struct Case {
    const char* name;
    void (*hide)(GameObject& front);
  };
  // Each row takes the front button out of play in a different way; the click must then reach the
  // back button at the same place.
  const Case cases[] = {
      {"inactive object", [](GameObject& f) { f.SetActive(false); }},
      {"not a raycast target",
       [](GameObject& f) { f.GetComponent<Image>()->raycastTarget = false; }},
      {"graphic disabled", [](GameObject& f) { f.GetComponent<Image>()->setEnabled(false); }},
      {"scaled to nothing",
       [](GameObject& f) {
         f.transform().setLocalScale({0, 0, 1});
       }},
      {"off its canvas", [](GameObject& f) { f.transform().SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    GameObject& back = LoggingButton("back");
    GameObject& front = LoggingButton("front");
    c.hide(front);
    log.clear();
    // Aims by the back button, because a hidden, flattened or detached front has no dependable
    // place on the screen.
    ClickOn(back);
    EXPECT_EQ(log, Strings{"back"}) << c.name;
    engine.DestroyImmediate(back);
    // The last row moves the front button off the canvas, so it is destroyed by itself; a button
    // left over could take the click of a later row.
    engine.DestroyImmediate(front);
  }
}

TEST_F(DispatchTest, ADisabledCanvasHidesItsWholeTree) {
  GameObject& back = LoggingButton("back");
  GameObject& overlay = engine.CreateGameObject("Overlay");
  Canvas& overlayCanvas = overlay.AddComponent<Canvas>();
  // An order of 10 would put the overlay first if its canvas were enabled.
  overlayCanvas.sortingOrder = 10;
  LoggingButton("overlay", overlay);
  overlayCanvas.setEnabled(false);
  ClickOn(back);
  EXPECT_EQ(log, Strings{"back"});
}

TEST_F(DispatchTest, AClickOnAChildIconBubblesToTheParentButton) {
  GameObject& play =
      LoggingButton("play", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 120}, {0, 0}});
  GameObject& icon = Element("icon", play, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {80, 80}, {10, 0}});
  icon.AddComponent<Image>();
  // The caption is 600 wide on a 300 wide button and comes after the icon, so its rectangle covers
  // the icon. The hit must still be the icon: a text does not catch the click.
  GameObject& caption =
      Element("caption", play, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 100}, {0, 0}});
  caption.AddComponent<Text>().text = "PLAY";
  UiSystem::ClickEvent seen;
  const hr::Connection watch =
      ui->clicks().Connect([&](const UiSystem::ClickEvent& e) { seen = e; });

  ClickOn(icon);
  EXPECT_EQ(log, Strings{"play"});
  // The event keeps apart what lay under the pointer and what took the click: the icon is hit, the
  // button handles it.
  ASSERT_NE(seen.hit, nullptr);
  EXPECT_EQ(seen.hit->name(), "icon");
  ASSERT_NE(seen.handler, nullptr);
  EXPECT_EQ(seen.handler->name(), "play");
  EXPECT_TRUE(seen.delivered);
}

TEST_F(DispatchTest, ANonInteractableButtonSwallowsTheClickButTellsItsOwnObject) {
  // Anchors from 0 to 1 with no extra size stretch the panel over the whole canvas, so it lies
  // under any point that is clicked.
  GameObject& panel = LoggingButton("panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  LoggingButton("behind", panel);
  GameObject& locked = LoggingButton("locked", panel);
  locked.GetComponent<Button>()->interactable = false;
  // The probe sits on the same object as the locked button and shows that the object is still
  // told.
  auto& probe = locked.AddComponent<ClickProbe>();
  probe.log = &log;
  probe.label = "locked-probe";
  UiSystem::ClickEvent seen;
  const hr::Connection watch =
      ui->clicks().Connect([&](const UiSystem::ClickEvent& e) { seen = e; });

  ClickOn(locked);
  EXPECT_EQ(log, Strings{"locked-probe"})
      << "neither the button, its neighbours, what is behind nor its parent; only its object";
  // The locked object counts as the handler, which stops the bubbling, but the click is not
  // delivered although the probe was called.
  EXPECT_EQ(seen.handler, &locked);
  EXPECT_FALSE(seen.delivered);
  // A direct Click returns the same answer that the event carries.
  EXPECT_FALSE(ui->Click(UiSystem::ScreenCenter(locked)));
}

TEST_F(DispatchTest, ADisabledButtonLetsTheClickBubbleOn) {
  GameObject& row = LoggingButton("row", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  GameObject& cell = LoggingButton("cell", row);
  // Unlike a button that is not interactable, a disabled one does not hold the click. The cell's
  // image is still hit, and the search goes on upwards to the row.
  cell.GetComponent<Button>()->setEnabled(false);
  ClickOn(cell);
  EXPECT_EQ(log, Strings{"row"});
}

TEST_F(DispatchTest, ClickNotifiedComponentsAreToldInComponentOrder) {
  GameObject& tile = Element("tile");
  tile.AddComponent<Image>();
  // The order of the AddComponent calls is what is tested: one probe before the button, two after
  // it.
  auto& before = tile.AddComponent<ClickProbe>();
  tile.AddComponent<Button>().onClick.AddListener([this] { log.push_back("button"); });
  auto& after = tile.AddComponent<ClickProbe>();
  auto& disabled = tile.AddComponent<ClickProbe>();
  // The first pair spells out its type, and the plain braces after it take theirs from it.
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
  GameObject& panel = LoggingButton("panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  GameObject& card = Element("card", panel);
  card.AddComponent<Image>();
  auto& probe = card.AddComponent<ClickProbe>();
  probe.log = &log;
  probe.label = "card";
  ClickOn(card);
  EXPECT_EQ(log, Strings{"card"}) << "the click stops at the first object that takes it";
  // The image stays and is still hit; with no enabled component to take the click, it moves on to
  // the panel. The log is not cleared, so the second list repeats the first entry.
  probe.setEnabled(false);
  ClickOn(card);
  EXPECT_EQ(log, (Strings{"card", "panel"})) << "a disabled one does not";
}

TEST_F(DispatchTest, AListenerAddedDuringAClickFiresFromTheNextClickOn) {
  GameObject& button = Element("button");
  button.AddComponent<Image>();
  auto& onClick = button.AddComponent<Button>().onClick;
  // The listener adds to the list that is being run, so the new entry must neither join this round
  // nor disturb it. The second click runs "first" and one "added", and adds another that would
  // wait for a third click.
  onClick.AddListener([&] {
    log.push_back("first");
    onClick.AddListener([&] { log.push_back("added"); });
  });
  ClickOn(button);
  EXPECT_EQ(log, Strings{"first"});
  ClickOn(button);
  EXPECT_EQ(log, (Strings{"first", "first", "added"}));
}

TEST_F(DispatchTest, ListenersRemovedDuringAClickAreNotCalledAgain) {
  GameObject& button = Element("button");
  button.AddComponent<Image>();
  auto& onClick = button.AddComponent<Button>().onClick;
  // The first listener empties the list while it is running. The second one must be skipped within
  // the same click, and the next click finds nothing to call.
  onClick.AddListener([&] {
    log.push_back("first");
    onClick.RemoveAllListeners();
  });
  onClick.AddListener([&] { log.push_back("second"); });
  ClickOn(button);
  ClickOn(button);
  EXPECT_EQ(log, Strings{"first"});
}

TEST_F(DispatchTest, AButtonThatDestroysItsObjectOnClickIsSafe) {
  GameObject& dialog = Element("dialog");
  dialog.AddComponent<Image>();
  auto& button = dialog.AddComponent<Button>();
  auto& probe = dialog.AddComponent<ClickProbe>();
  probe.log = &log;
  probe.label = "probe";
  // Destroys the button and its listener list in the middle of the call, so the remaining calls
  // cannot rely on either.
  button.onClick.AddListener([&] { engine.DestroyImmediate(dialog); });
  // Tied to the probe, which dies with the dialog, so this listener is dropped; the next one has
  // no owner and still runs.
  button.onClick.AddListener(probe, [&] { log.push_back("owned by probe"); });
  button.onClick.AddListener([&] { log.push_back("free"); });
  ClickOn(dialog);
  EXPECT_EQ(log, Strings{"free"}) << "calls into the destroyed object are dropped, others run";
  EXPECT_EQ(engine.Find("dialog"), nullptr);
}

TEST_F(DispatchTest, EachClickOfAFrameSeesWhatTheClicksBeforeItDid) {
  GameObject& back = LoggingButton("back");
  GameObject& close = LoggingButton("close");
  // Added after the logging listener, so the name is logged before the button hides itself.
  close.GetComponent<Button>()->onClick.AddListener([&] { close.SetActive(false); });
  const glm::vec2 point = UiSystem::ScreenCenter(close);
  // Both clicks wait for the same Tick. The first hides the close button and the second must then
  // find the back one, so targets cannot be worked out for all clicks in advance.
  Input::QueueClick(point);
  Input::QueueClick(point);
  engine.Tick();
  EXPECT_EQ(log, (Strings{"close", "back"}));
  (void)back;
}

TEST_F(DispatchTest, AMissReportsNothingHit) {
  LoggingButton("button");
  int observed = 0;
  // Starts with non-null objects and true, so the checks below pass only if the event really
  // overwrites them.
  UiSystem::ClickEvent seen{{0, 0}, canvasObject, canvasObject, true};
  const hr::Connection watch = ui->clicks().Connect([&](const UiSystem::ClickEvent& e) {
    ++observed;
    seen = e;
  });
  // The point lies near a corner, far from the button in the middle. Observers are told of a miss
  // as well, exactly once.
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
    // Writes without a null check, so log must be set before the first Tick.
    void Update() override { log->push_back("update"); }
  };
  GameObject& button = LoggingButton("button");
  engine.CreateGameObject("watcher").AddComponent<Watcher>().log = &log;
  // Runs one frame first and clears its entry, so the log holds only the frame with the click.
  engine.Tick();
  log.clear();
  ClickOn(button);
  EXPECT_EQ(log, (Strings{"button", "update"}));
}

TEST_F(DispatchTest, AClonedButtonHasItsOwnClickList) {
  GameObject& original = LoggingButton("original");
  GameObject& copy = engine.Instantiate(original, &canvasObject->transform());
  // Shifts the copy by 300 units; at 100 units wide, the two do not overlap and each click has one
  // target.
  copy.GetComponent<RectTransform>()->anchoredPosition = {300, 0};
  // Emptying the copy's list must leave the original's alone, otherwise the first click would log
  // nothing.
  copy.GetComponent<Button>()->onClick.RemoveAllListeners();
  copy.GetComponent<Button>()->onClick.AddListener([this] { log.push_back("copy"); });
  ClickOn(original);
  ClickOn(copy);
  EXPECT_EQ(log, (Strings{"original", "copy"}));
}

TEST(ButtonTest, PressFiresOnlyWhenInteractableEnabledAndActive) {
  struct Case {
    bool interactable, enabled, active, fires;
  };
  // After the row where all holds, each condition is switched off alone, so none can stand in for
  // another.
  const Case cases[] = {
      {true, true, true, true},
      {false, true, true, false},
      {true, false, true, false},
      {true, true, false, false},
  };
  Engine engine;
  for (const Case& c : cases) {
    GameObject& object = engine.CreateGameObject("button");
    auto& button = object.AddComponent<Button>();
    int fired = 0;
    button.onClick.AddListener([&] { ++fired; });
    button.interactable = c.interactable;
    button.setEnabled(c.enabled);
    object.SetActive(c.active);
    // Press is called directly, with no canvas or pointer involved, and its return value must
    // agree with whether the listener ran.
    EXPECT_EQ(button.Press(), c.fires);
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    engine.DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace hr::test
