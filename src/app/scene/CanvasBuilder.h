// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace hr {
class Engine;
}

// The run's UI on a 1080 x 1920 canvas: the three movement buttons along the bottom, the start
// screen with its start button, the in-run display (progress bar and level label), the coin
// counters, the perfect hint and the end-of-level panels. Each object is named after the
// level controller's field it fills.
class CanvasBuilder final {
 public:
  static constexpr int kMovementButtons = 3;

  struct Hud {
    hr::Ref<hr::GameObject> canvas;
    std::vector<hr::Ref<hr::Button>> Buttons;
    std::vector<hr::Ref<hr::Image>> ButtonIcons;
    hr::Ref<hr::GameObject> startRoot;
    hr::Ref<hr::Button> startGameBtn;
    hr::Ref<hr::GameObject> LevelPassUI;
    hr::Ref<hr::GameObject> LevelFailUI;
    hr::Ref<hr::GameObject> GameUI;
    hr::Ref<hr::Slider> LevelSlide;
    hr::Ref<hr::Text> LevelText;
    hr::Ref<hr::Text> GlobalGem;
    hr::Ref<hr::GameObject> PerfectHint;
    hr::Ref<hr::Text> LevelTitle;
    hr::Ref<hr::Text> TempGemGet;
  };

  explicit CanvasBuilder(hr::Engine& engine) : engine_(engine) {}

  // Builds the canvas as a new root object; the caller decides when it becomes active.
  Hud Build();

 private:
  hr::Engine& engine_;
};
