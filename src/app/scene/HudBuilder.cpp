// SPDX-License-Identifier: MIT
#include "app/scene/HudBuilder.h"

#include <iterator>
#include <string>

#include "app/scene/UiKit.h"
#include "gameplay/TestControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "services/IphoneXUIAdapt.h"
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
constexpr float kLevelLabelTop = 250.0f;  // below the top edge: under the progress bar
constexpr const char* kButtonFace = "Textures/NewUI/Case Unlock";
// The run answers a movement press with sounds of its own, so the button's click stays under
// them rather than piling onto them.
constexpr float kMovementClickVolume = 0.5f;

constexpr hr::Color kDimColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr hr::Color kHintColor{1.0f, 0.9f, 0.2f, 0.25f};
constexpr hr::Color kFailCardColor{0.16f, 0.17f, 0.26f, 1.0f};
constexpr glm::vec2 kFailCardSize{1000.0f, 520.0f};
constexpr hr::Color kFailColor{1.0f, 0.3f, 0.25f, 1.0f};

}  // namespace

HudBuilder::Hud HudBuilder::Build(hr::GameObject& canvas, TestControl& hud) {
  static constexpr hr::KeyCode kMovementKeys[] = {hr::KeyCode::Alpha1, hr::KeyCode::Alpha2,
                                                  hr::KeyCode::Alpha3};
  static_assert(std::size(kMovementKeys) == TestControl::kMaxButtons);
  UiKit& ui = kit_;

  // Back to front: later siblings draw on top and take clicks first. The top bar holds what
  // a notch must not cover: the coin count and the run's progress display; under a notch the
  // bar moves down.
  const Layout topBarLayout{
      {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, kTopBarHeight}, {0.0f, 0.0f}};
  hr::GameObject& topBar = ui.Element("TopBar", canvas, topBarLayout);
  topBar.AddComponent<IphoneXUIAdapt>();
  hr::GameObject& gameUi = ui.Element("GameUI", topBar, kFullScreen);
  hud.GameUI = hr::Ref<hr::GameObject>(gameUi);
  const Layout levelTextLayout{
      {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {600.0f, 90.0f}, {0.0f, -kLevelLabelTop}};
  hud.LevelText =
      hr::Ref<hr::Text>(ui.Label("LevelText", gameUi, levelTextLayout, "", UiKit::kLabelFont));

  // The legacy counter that only the level controller's first frame fills. The coins the
  // player owns and spends are the home screen's count in the top bar; showing both, with
  // different values, would only mislead.
  const Layout gemLayout{
      {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {300.0f, 90.0f}, {-40.0f, -30.0f}};
  hr::Text& legacyCoins =
      ui.Label("GlobalGem", topBar, gemLayout, "0", UiKit::kLabelFont, UiKit::kGold);
  legacyCoins.gameObject().SetActive(false);
  hud.GlobalGem = hr::Ref<hr::Text>(legacyCoins);

  const float lift = UiKit::BannerStrip() + kButtonGap;
  for (int i = 0; i < TestControl::kMaxButtons; ++i) {
    const Layout buttonLayout{{0.5f, 0.0f},
                              {0.5f, 0.0f},
                              {0.5f, 0.0f},
                              glm::vec2(kButtonSize),
                              {kButtonSpacing * static_cast<float>(i - 1), lift}};
    hr::GameObject& buttonObject = ui.Element("Buttons" + std::to_string(i), canvas, buttonLayout);
    ui.SpriteImage(buttonObject, kButtonFace, hr::colors::kWhite, true);
    // The hint pulse scales these buttons, so they show a press by the runner's answer alone.
    hr::Button& button = buttonObject.AddComponent<hr::Button>();
    ui.AddClickSound(buttonObject);
    buttonObject.GetComponent<UGUIPlaySound>()->volume = kMovementClickVolume;
    button.shortcut = kMovementKeys[i];
    hud.Buttons.emplace_back(button);
    hr::GameObject& icon =
        ui.Element("ButtonIcons" + std::to_string(i), buttonObject,
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, glm::vec2(kIconSize)});
    hud.ButtonIcons.emplace_back(ui.Picture(icon, hr::colors::kWhite, false));
  }

  hr::GameObject& startRoot = ui.Element("startRoot", canvas, kFullScreen);
  hud.startRoot = hr::Ref<hr::GameObject>(startRoot);

  // A flash over the whole view; the floating text says "Perfect!" beside it.
  hr::GameObject& hint = ui.Element("PerfectHint", canvas, kFullScreen);
  ui.Picture(hint, kHintColor, false);
  hint.SetActive(false);
  hud.PerfectHint = hr::Ref<hr::GameObject>(hint);

  // The pass panel carries the pass title and the run's coins, so they go when it goes.
  hr::GameObject& passUi = ui.Element("LevelPassUI", canvas, kFullScreen);
  ui.Picture(passUi, kDimColor, false);
  hud.LevelTitle = hr::Ref<hr::Text>(
      ui.Label("LevelTitle", passUi, {{0.5f, 0.6f}, {0.5f, 0.6f}, {0.5f, 0.5f}, {900.0f, 260.0f}},
               "", UiKit::kTitleFont));
  hud.TempGemGet = hr::Ref<hr::Text>(
      ui.Label("TempGemGet", passUi, {{0.5f, 0.48f}, {0.5f, 0.48f}, {0.5f, 0.5f}, {600.0f, 120.0f}},
               "", UiKit::kLabelFont, UiKit::kGold));
  passUi.SetActive(false);
  hud.LevelPassUI = hr::Ref<hr::GameObject>(passUi);
  // A lost run shows the pass panel too; the fail card hides the last pass's title under it.
  hr::GameObject& failUi = ui.Element("LevelFailUI", canvas, kFullScreen);
  hr::GameObject& failCard = ui.Element(
      "LevelFailCard", failUi, {{0.5f, 0.54f}, {0.5f, 0.54f}, {0.5f, 0.5f}, kFailCardSize});
  ui.Picture(failCard, kFailCardColor, false);
  ui.Label("LevelFailText", failCard, kFullScreen, "FAILED", UiKit::kTitleFont, kFailColor);
  failUi.SetActive(false);
  hud.LevelFailUI = hr::Ref<hr::GameObject>(failUi);
  return {&gameUi, &startRoot, &topBar};
}

}  // namespace app
