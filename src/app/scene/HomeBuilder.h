// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "app/scene/HudBuilder.h"

namespace hr {
class Button;
class SceneObject;
}  // namespace hr
class CommonUIControl;
class TestControl;

namespace app {

class UiKit;

// The home screen: the top bar with the coins, the level title and the start button on the
// start screen, the store and settings buttons, the settings panel with the sound and
// vibration toggles, the store with its tabs, tiles, paging and purchase buttons, and the run's
// progress bar in the in-run display. Objects are named after the fields they fill, array
// entries with their index (storeItem0 ... storeItem8, storeImages0 ... storeImages2).
class HomeBuilder final {
 public:
  struct Home {
    CommonUIControl* home = nullptr;
    hr::Button* settingWindowBtn = nullptr;  // on the settings panel; the caller wires it
  };

  explicit HomeBuilder(UiKit& kit) : kit_(kit) {}

  // Builds the home screen over the HUD; also fills the level controller's progress bar
  // (LevelSlide), which is the same bar that the home screen fills during a run.
  Home Build(hr::SceneObject& canvas, const HudBuilder::Hud& hud, TestControl& level);

 private:
  void BuildTopBar(hr::SceneObject& bar, CommonUIControl& home);
  void BuildStartScreen(const HudBuilder::Hud& hud, CommonUIControl& home);
  void BuildProgressBar(const HudBuilder::Hud& hud, CommonUIControl& home, TestControl& level);
  hr::Button& BuildSettingPanel(hr::SceneObject& root, CommonUIControl& home);
  void BuildStore(hr::SceneObject& root, CommonUIControl& home);
  void BuildTiles(hr::SceneObject& panel, CommonUIControl& home);
  void BuildPurchase(hr::SceneObject& panel, CommonUIControl& home);
  void AddRefusedNotice(hr::SceneObject& panel, hr::Button& button, const std::string& name,
                        float x);

  UiKit& kit_;
};

}  // namespace app
