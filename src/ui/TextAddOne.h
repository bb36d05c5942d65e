// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tweens.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

// A one-line outlined text that pops up, swells to twice its size and back, and hides again.
class TextAddOne final : public hr::Behaviour<TextAddOne> {
 public:
  static constexpr float kPopScale = 2.0f;
  static constexpr float kPopHalfSeconds = 0.2f;  // up, then the same down
  static constexpr hr::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

  static inline hr::Ref<TextAddOne> Instance;  // the last one created

  hr::Ref<hr::SceneObject> target;  // kept for the scene; no operation reads it
  float lifeTime = 0.5f;            // seconds; kept for the scene; no operation reads it

  // Pops `str` up with an outline of `color`; a pop already running starts over.
  void Reset(const std::string& str, hr::Color color);

  bool popping() const { return t.IsActive(); }

  void OnCreate() override;  // registers, finds its text and outline, and hides
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void ShrinkBack();

  hr::Ref<hr::Text> text;
  float timeCheck = 0.0f;
  hr::Ref<hr::Outline> outline;
  hr::Color color = kGreen;  // each Reset brings its own colour
  hr::Tween t;
};
