// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ui/Button.h"

namespace hr {
class Engine;
class GameObject;
}  // namespace hr
class TestControl;

namespace app {

// The run's UI on the 1080 x 1920 canvas: the movement buttons along the bottom (keys 1 to 3),
// the start screen with its start button (Space), the in-run display (progress bar and level
// label), the coin counter, the perfect hint and the end-of-level panels. Each object is named
// after the level controller's field it fills, and fills it.
class HudBuilder final {
 public:
  explicit HudBuilder(hr::Engine& engine) : engine_(engine) {}

  // Builds the HUD under `canvas` and fills the level controller's UI fields; returns the
  // start button, which the caller wires.
  hr::Button& Build(hr::GameObject& canvas, TestControl& level);

 private:
  hr::Engine& engine_;
};

}  // namespace app
