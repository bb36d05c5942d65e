// SPDX-License-Identifier: MIT
#pragma once

namespace hr {
class SceneObject;
}  // namespace hr
class TestControl;

namespace app {

class UiKit;

// The run's UI on the 1080 x 1920 canvas: the movement buttons along the bottom above the
// banner strip (keys 1 to 3), the start screen, the in-run display with the level label, the
// top bar that the safe-area adapter moves under a notch (with the legacy coin counter), the
// pointer that finds the rival ahead, the perfect hint and the end-of-level panels. Each object is
// named after the level controller's field it fills, and fills it.
class HudBuilder final {
 public:
  // What the home screen builds into: it owns the start button, the level title and the
  // progress bar, which live in these two.
  struct Hud {
    hr::SceneObject* gameUi = nullptr;     // shown during a run
    hr::SceneObject* startRoot = nullptr;  // shown between reset and run
    hr::SceneObject* topBar = nullptr;     // moved under a notch
  };

  explicit HudBuilder(UiKit& kit) : kit_(kit) {}

  // Builds the HUD under `canvas` and fills the level controller's UI fields, but for the
  // progress bar (LevelSlide), which is the home screen's.
  Hud Build(hr::SceneObject& canvas, TestControl& level);
  // The two runners' pins on the run's progress bar (the element that the bar's fill spans).
  void BuildRacePins(hr::SceneObject& bar);

 private:
  UiKit& kit_;
};

}  // namespace app
