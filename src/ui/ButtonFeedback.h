// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// How a button answers the hand: a quick squeeze when it fires (on unscaled time, so that it
// also shows while the game stands paused) and a darker face while it takes no presses.
class ButtonFeedback final : public hr::Behaviour<ButtonFeedback> {
 public:
  static constexpr float kPressedScale = 0.9f;     // of its size at rest
  static constexpr float kSqueezeSeconds = 0.06f;  // in ...
  static constexpr float kReleaseSeconds = 0.1f;   // ... and back out
  static constexpr float kDisabledShade = 0.5f;    // colour factor while not interactable

  void OnCreate() override;  // remembers the rest look and listens to the button's clicks
  void OnFrame() override;   // the disabled face follows the button's interactable state

 private:
  void Squeeze();

  glm::vec3 restScale_{1.0f};
  hr::Color restColor_ = hr::colors::kWhite;
  bool shaded_ = false;
};
