// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace hr {
class Button;
class Image;
}  // namespace hr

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
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void Squeeze();

  // Found at creation, where the click listener is connected too, or once they are there.
  hr::Ref<hr::Button> button_;
  hr::Ref<hr::Image> face_;
  glm::vec3 restScale_{1.0f};
  hr::Color restColor_ = hr::colors::kWhite;
  bool shaded_ = false;
};
