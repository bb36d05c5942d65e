// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Button.h"

// Keys 1 to 3 press the movement buttons and Space the start button, exactly as a click would:
// a hidden or disabled button ignores its key too.
class KeyShortcuts final : public hr::Behaviour<KeyShortcuts> {
 public:
  std::vector<hr::Ref<hr::Button>> Buttons;
  hr::Ref<hr::Button> startGameBtn;

  void Update() override;  // every frame: this frame's key presses
  void VisitRefs(const hr::RefVisitor& visit) override {
    visit(Buttons);
    visit(startGameBtn);
  }
};
