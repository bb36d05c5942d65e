// SPDX-License-Identifier: MIT
#include "app/scene/HudBuilder.h"

#include <iterator>
#include <string>

#include "app/scene/UiKit.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiRect.h"
#include "services/IphoneXUIAdapt.h"
#include "ui/RaceProgress.h"
#include "ui/RivalMarker.h"
#include "ui/TutorialPointer.h"
#include "ui/UGUIPlaySound.h"

namespace app {

namespace {

using Tandel::Client::Game::GamePlay::IphoneXUIAdapt;

// Canvas units of the 1080 x 1920 reference, y up.
constexpr float kButtonSize = 280.0f;
constexpr float kButtonSpacing = 340.0f;  // centre to centre
constexpr float kButtonGap = 40.0f;       // above the banner strip
constexpr float kTopBarHeight = 240.0f;
constexpr float kIconSize = 200.0f;
constexpr glm::vec2 kLevelLabelSize{340.0f, 110.0f};  // as large as the coin count opposite
constexpr float kLevelLabelInset = 30.0f;             // from the left edge
constexpr const char* kButtonFace = "Textures/NewUI/Case Unlock";
// The run answers a movement press with sounds of its own, so the button's click stays under
// them rather than piling onto them.
constexpr float kMovementClickVolume = 0.5f;

constexpr hr::Color kDimColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr hr::Color kHintColor{1.0f, 0.9f, 0.2f, 0.25f};
constexpr hr::Color kFailCardColor{0.16f, 0.17f, 0.26f, 1.0f};
constexpr glm::vec2 kFailCardSize{1000.0f, 520.0f};
constexpr hr::Color kFailColor{1.0f, 0.3f, 0.25f, 1.0f};

// The two runners as the HUD shows them: the player's blue, the rival's red.
constexpr hr::Color kRunnerMark{0.35f, 0.62f, 1.0f, 1.0f};
constexpr hr::Color kRivalMark{1.0f, 0.22f, 0.2f, 1.0f};
constexpr hr::Color kMarkOutline{0.05f, 0.05f, 0.08f, 0.9f};
constexpr float kMarkerInset = 70.0f;      // from the canvas's sides
constexpr float kMarkerTopClear = 330.0f;  // below the top edge: under the top bar's labels
constexpr int kArrowFont = 96;
constexpr int kLabelFont = 50;
constexpr glm::vec2 kPinTick{12.0f, 60.0f};
constexpr float kPinHead = 46.0f;  // the pin's head over the bar, centre above the bar's middle
constexpr int kPinFont = 48;
constexpr glm::vec2 kTutorialSize{560.0f, 190.0f};
constexpr float kTutorialWordsHeight = 80.0f;
constexpr float kTutorialMargin = 20.0f;  // from the canvas's sides
constexpr float kTutorialArrowSize = 110.0f;
constexpr int kTutorialArrowFont = 100;
constexpr hr::Color kTutorialBack{0.05f, 0.05f, 0.08f, 0.8f};

void Outlined(hr::SceneObject& object) {
  auto& outline = object.Add<hr::Outline>();
  outline.effectColor = kMarkOutline;
  outline.effectDistance = {3.0f, -3.0f};
}

// The pointer that finds the rival ahead: over the view, under every panel, taking no clicks.
void BuildRivalMarker(UiKit& ui, hr::SceneObject& canvas, hr::SceneObject& topBar,
                      float bottomClear) {
  hr::SceneObject& root = ui.Element("RivalHud", canvas, kFullScreen);
  RivalMarker& marker = root.Add<RivalMarker>();
  marker.topBar = hr::Ref<hr::SceneObject>(topBar);
  marker.areaMin = {kMarkerInset, bottomClear};
  marker.areaMax = {hr::Canvas::kReferenceSize.x - kMarkerInset,
                    hr::Canvas::kReferenceSize.y - kMarkerTopClear};
  hr::SceneObject& pointer = ui.Element(
      "rivalPointer", root, {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {120.0f, 120.0f}, {}});
  hr::Text& arrow = ui.Label("rivalArrow", pointer, kFullScreen, "\u25BC", kArrowFont, kRivalMark);
  Outlined(arrow.sceneObject());
  hr::Text& label = ui.Label("rivalLabel", pointer, At({0.5f, 0.5f}, {260.0f, 70.0f}), "RIVAL",
                             kLabelFont, kRivalMark);
  Outlined(label.sceneObject());
  pointer.SetActive(false);
  marker.pointer = hr::Ref<hr::SceneObject>(pointer);
  marker.arrow = hr::Ref<hr::Text>(arrow);
  marker.label = hr::Ref<hr::UiRect>(*label.sceneObject().Get<hr::UiRect>());
}

// Over the movement buttons, taking no clicks: the arrow points down at the demanded one.
void BuildTutorialPointer(UiKit& ui, hr::SceneObject& canvas) {
  hr::SceneObject& holder = ui.Element("TutorialPointer", canvas, kFullScreen);
  TutorialPointer& tutorial = holder.Add<TutorialPointer>();
  hr::SceneObject& pointer = ui.Element(
      "tutorialPointer", holder, {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, kTutorialSize, {}});
  hr::SceneObject& words =
      ui.Element("tutorialWords", pointer,
                 {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kTutorialWordsHeight}, {}});
  ui.Picture(words, kTutorialBack, false);
  tutorial.caption =
      hr::Ref<hr::Text>(ui.Label("tutorialCaption", words, kFullScreen, "", UiKit::kLabelFont));
  hr::Text& arrow =
      ui.Label("tutorialArrow", pointer,
               {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, glm::vec2(kTutorialArrowSize), {}},
               "\u25BC", kTutorialArrowFont, UiKit::kGold);
  Outlined(arrow.sceneObject());
  tutorial.arrow = hr::Ref<hr::UiRect>(*arrow.sceneObject().Get<hr::UiRect>());
  tutorial.maxOffset = (hr::Canvas::kReferenceSize.x - kTutorialSize.x) / 2.0f - kTutorialMargin;
  pointer.SetActive(false);
  tutorial.pointer = hr::Ref<hr::SceneObject>(pointer);
}

hr::UiRect& Pin(UiKit& ui, const std::string& name, hr::SceneObject& bar, hr::Color color) {
  hr::SceneObject& pin = ui.Element(name, bar, At({0.0f, 0.5f}, kPinTick));
  ui.Picture(pin, color, false);
  Outlined(pin);
  hr::Text& head =
      ui.Label(name + "Head", pin, At({0.5f, 0.5f}, glm::vec2(60.0f), {0.0f, kPinHead}), "\u25BC",
               kPinFont, color);
  Outlined(head.sceneObject());
  return *pin.Get<hr::UiRect>();
}

}  // namespace

void HudBuilder::BuildRacePins(hr::SceneObject& bar) {
  RaceProgress& race = bar.Add<RaceProgress>();
  // The player's pin last, so that it stays in front where the two meet.
  race.rivalPin = hr::Ref<hr::UiRect>(Pin(kit_, "rivalPin", bar, kRivalMark));
  race.runnerPin = hr::Ref<hr::UiRect>(Pin(kit_, "runnerPin", bar, kRunnerMark));
}

HudBuilder::Hud HudBuilder::Build(hr::SceneObject& canvas, TestControl& hud) {
  static constexpr hr::KeyCode kMovementKeys[] = {hr::KeyCode::Alpha1, hr::KeyCode::Alpha2,
                                                  hr::KeyCode::Alpha3};
  static_assert(std::size(kMovementKeys) == TestControl::kMaxButtons);
  UiKit& ui = kit_;

  // Back to front: later siblings draw on top and take clicks first. The top bar holds what
  // a notch must not cover: the coin count and the run's progress display; under a notch the
  // bar moves down.
  const Layout topBarLayout{
      {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kTopBarHeight}, {0.0f, 0.0f}};
  hr::SceneObject& topBar = ui.Element("TopBar", canvas, topBarLayout);
  topBar.Add<IphoneXUIAdapt>();
  hr::SceneObject& gameUi = ui.Element("GameUI", topBar, kFullScreen);
  hud.GameUI = hr::Ref<hr::SceneObject>(gameUi);
  // The top bar's left, across from the coins: clear of the progress bar and of the rival's
  // pointer, which rises to just under the bar.
  const Layout levelTextLayout{
      {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, kLevelLabelSize, {kLevelLabelInset, -30.0f}};
  hr::Text& levelText = ui.Label("LevelText", gameUi, levelTextLayout, "", UiKit::kLabelFont);
  Outlined(levelText.sceneObject());
  hud.LevelText = hr::Ref<hr::Text>(levelText);

  // The legacy counter that only the level controller's first frame fills. The coins the
  // player owns and spends are the home screen's count in the top bar; showing both, with
  // different values, would only mislead.
  const Layout gemLayout{
      {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {300.0f, 90.0f}, {-40.0f, -30.0f}};
  hr::Text& legacyCoins =
      ui.Label("GlobalGem", topBar, gemLayout, "0", UiKit::kLabelFont, UiKit::kGold);
  legacyCoins.sceneObject().SetActive(false);
  hud.GlobalGem = hr::Ref<hr::Text>(legacyCoins);

  const float lift = UiKit::BannerStrip() + kButtonGap;
  for (int i = 0; i < TestControl::kMaxButtons; ++i) {
    const Layout buttonLayout{{0.5f, 0.0f},
                              {0.5f, 0.0f},
                              {0.5f, 0.0f},
                              glm::vec2(kButtonSize),
                              {kButtonSpacing * static_cast<float>(i - 1), lift}};
    hr::SceneObject& buttonObject = ui.Element("Buttons" + std::to_string(i), canvas, buttonLayout);
    ui.SpriteImage(buttonObject, kButtonFace, hr::colors::kWhite, true);
    // The hint pulse scales these buttons, so they show a press by the runner's answer alone.
    hr::Button& button = buttonObject.Add<hr::Button>();
    ui.AddClickSound(buttonObject);
    buttonObject.Get<UGUIPlaySound>()->volume = kMovementClickVolume;
    button.shortcut = kMovementKeys[i];
    hud.Buttons.emplace_back(button);
    hr::SceneObject& icon =
        ui.Element("ButtonIcons" + std::to_string(i), buttonObject,
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, glm::vec2(kIconSize)});
    hud.ButtonIcons.emplace_back(ui.Picture(icon, hr::colors::kWhite, false));
  }

  BuildTutorialPointer(ui, canvas);
  BuildRivalMarker(ui, canvas, topBar, lift + kButtonSize);

  hr::SceneObject& startRoot = ui.Element("startRoot", canvas, kFullScreen);
  hud.startRoot = hr::Ref<hr::SceneObject>(startRoot);

  // A flash over the whole view; the floating text says "Perfect!" beside it.
  hr::SceneObject& hint = ui.Element("PerfectHint", canvas, kFullScreen);
  ui.Picture(hint, kHintColor, false);
  hint.SetActive(false);
  hud.PerfectHint = hr::Ref<hr::SceneObject>(hint);

  // The pass panel carries the pass title and the run's coins, so they go when it goes.
  hr::SceneObject& passUi = ui.Element("LevelPassUI", canvas, kFullScreen);
  ui.Picture(passUi, kDimColor, false);
  hud.LevelTitle = hr::Ref<hr::Text>(
      ui.Label("LevelTitle", passUi, {{0.5f, 0.6f}, {0.5f, 0.6f}, {0.5f, 0.5f}, {900.0f, 260.0f}},
               "", UiKit::kTitleFont));
  hud.TempGemGet = hr::Ref<hr::Text>(
      ui.Label("TempGemGet", passUi, {{0.5f, 0.48f}, {0.5f, 0.48f}, {0.5f, 0.5f}, {600.0f, 120.0f}},
               "", UiKit::kLabelFont, UiKit::kGold));
  passUi.SetActive(false);
  hud.LevelPassUI = hr::Ref<hr::SceneObject>(passUi);
  // A lost run shows the pass panel too; the fail card hides the last pass's title under it.
  hr::SceneObject& failUi = ui.Element("LevelFailUI", canvas, kFullScreen);
  hr::SceneObject& failCard = ui.Element(
      "LevelFailCard", failUi, {{0.5f, 0.54f}, {0.5f, 0.54f}, {0.5f, 0.5f}, kFailCardSize});
  ui.Picture(failCard, kFailCardColor, false);
  ui.Label("LevelFailText", failCard, kFullScreen, "FAILED", UiKit::kTitleFont, kFailColor);
  failUi.SetActive(false);
  hud.LevelFailUI = hr::Ref<hr::SceneObject>(failUi);
  return {&gameUi, &startRoot, &topBar};
}

}  // namespace app
