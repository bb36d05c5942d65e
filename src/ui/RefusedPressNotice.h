// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hr {
class SceneObject;
}

// Says why a button did nothing: on the object of a button that can be out of reach (the
// store's purchase, while the coins do not cover it), a tap while it is not interactable shows
// the notice near it for a moment. The button still does nothing, and its own click sound
// plays as for any tap.
class RefusedPressNotice final : public hr::Behaviour<RefusedPressNotice> {
 public:
  static constexpr float kShowSeconds = 1.5f;  // unscaled: the store may stand over a pause

  hr::Ref<hr::SceneObject> notice;  // inactive until a refused tap

  void OnPointerClick() override;  // any tap on the button, refused or not
  void OnFrame() override;         // the notice's time runs out
  void VisitRefs(const hr::RefVisitor& visit) override;

  bool showing() const { return left_ > 0.0f; }

 private:
  float left_ = 0.0f;  // seconds
};
