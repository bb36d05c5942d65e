// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace hr::test {
namespace {

using Strings = std::vector<std::string>;

class PadNavigationTest : public UiFixture {
 protected:
  void Pad(KeyCode key) {
    Input::QueueKeyDown(key);
    engine.Tick();
  }
  std::string Selected() const {
    const Button* button = ui->padSelection();
    return button ? button->sceneObject().name() : "";
  }
  // A 2 x 2 grid of tiles above the centre, and a wide button under them.
  void Menu() {
    for (const auto& [name, at] : {std::pair{"topLeft", glm::vec2{-200, 500}},
                                   {"topRight", {220, 500}},
                                   {"left", {-200, 150}},
                                   {"right", {220, 150}}})
      LoggingButton(name, {.sizeDelta = {300, 300}, .anchoredPosition = at});
    LoggingButton("play", {.sizeDelta = {700, 200}, .anchoredPosition = {0, -300}});
  }
};

TEST_F(PadNavigationTest, TheDpadWalksTheMenuAndAClicksWhatIsSelected) {
  Menu();
  Pad(KeyCode::PadA);
  EXPECT_EQ(Selected(), "left") << "the first press shows the selection, nearest the centre";
  EXPECT_EQ(log, Strings{}) << "and presses nothing unseen";
  const struct {
    KeyCode key;
    const char* lands;
  } walk[] = {
      {KeyCode::PadRight, "right"}, {KeyCode::PadRight, "right"},  // nothing further right
      {KeyCode::PadUp, "topRight"}, {KeyCode::PadLeft, "topLeft"}, {KeyCode::PadDown, "left"},
      {KeyCode::PadDown, "play"},   {KeyCode::PadUp, "left"},  // the nearer of the two above
  };
  for (const auto& step : walk) {
    Pad(step.key);
    EXPECT_EQ(Selected(), step.lands) << Input::KeyName(step.key);
  }
  Pad(KeyCode::PadDown);
  Pad(KeyCode::PadA);
  EXPECT_EQ(log, Strings{"play"});

  // The frame lines the selected button, and draws over it without taking its clicks.
  SceneObject* frame = engine.Find("PadSelection");
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->activeFlag());
  const Rect around = UiRect::CanvasRectOf(*frame->FindChild("PadSelectionBox"));
  const Rect play = UiRect::CanvasRectOf(*engine.Find("play"));
  EXPECT_FLOAT_EQ(around.width, play.width + 2 * PadNavigation::kFrameThickness);
  EXPECT_FLOAT_EQ(around.center().y, play.center().y);
  ClickOn(*engine.Find("play"));
  EXPECT_EQ(log, (Strings{"play", "play"}));
}

TEST_F(PadNavigationTest, ASelectionCoveredByAPanelLapsesAndStartsAgainInThePanel) {
  Menu();
  Pad(KeyCode::PadDown);
  Pad(KeyCode::PadDown);
  ASSERT_EQ(Selected(), "play");
  SceneObject& panel = Element("panel", {.sizeDelta = {1080, 1920}});
  panel.Add<Image>();
  LoggingButton("close", panel, {.sizeDelta = {200, 200}, .anchoredPosition = {300, 700}});
  engine.Tick();
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(engine.Find("PadSelection")->activeFlag());
  Pad(KeyCode::PadLeft);
  EXPECT_EQ(Selected(), "close") << "the only button a click would reach";
  Pad(KeyCode::PadA);
  EXPECT_EQ(log, Strings{"close"});
}

// In a run the pad plays the run's buttons and never walks off to another one, even in a
// direction with no button of its own. Where they are shown but no run is in play (the home
// screen), or something covers them, the pad walks the menu and leaves them alone.
TEST_F(PadNavigationTest, InARunThePadPressesTheRunsButtonsAndElsewhereWalksPastThem) {
  Menu();
  const struct {
    const char* name;
    KeyCode shortcut;
    float x;
  } movement[] = {{"crawl", KeyCode::Alpha1, -300}, {"run", KeyCode::Alpha2, 0}};
  for (const auto& m : movement)
    LoggingButton(m.name, {.sizeDelta = {200, 200}, .anchoredPosition = {m.x, -800}})
        .Get<Button>()
        ->shortcut = m.shortcut;
  const KeyCode keys[] = {KeyCode::PadLeft, KeyCode::PadA, KeyCode::PadUp, KeyCode::PadDown,
                          KeyCode::PadRight};

  ui->SetPadPlays(true);
  for (KeyCode key : keys) Pad(key);
  EXPECT_EQ(log, (Strings{"crawl", "run", "run", "run"}));
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(engine.Find("PadSelection"), nullptr);

  log.clear();
  ui->SetPadPlays(false);
  for (KeyCode key : {KeyCode::PadDown, KeyCode::PadDown, KeyCode::PadDown}) Pad(key);
  EXPECT_EQ(Selected(), "play") << "the run's buttons below it are not walked to";
  EXPECT_EQ(log, Strings{});

  ui->SetPadPlays(true);
  SceneObject& panel = Element("panel", {.sizeDelta = {1080, 1920}});
  panel.Add<Image>();
  LoggingButton("resume", panel);
  Pad(KeyCode::PadLeft);
  EXPECT_EQ(Selected(), "resume") << "a panel over the run is walked";
  Pad(KeyCode::PadA);
  EXPECT_EQ(log, Strings{"resume"});
}

}  // namespace
}  // namespace hr::test
