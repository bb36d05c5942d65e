// SPDX-License-Identifier: MIT
#include "ui/ButtonFeedback.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void ButtonFeedback::OnCreate() {
  restScale_ = transform().localScale();
  if (const hr::Image* face = sceneObject().Get<hr::Image>()) restColor_ = face->color;
  if (hr::Button* button = sceneObject().Get<hr::Button>())
    button->clicked.Connect(*this, [this] { Squeeze(); });
}

void ButtonFeedback::OnFrame() {
  const hr::Button* button = sceneObject().Get<hr::Button>();
  hr::Image* face = sceneObject().Get<hr::Image>();
  const bool shade = button && !button->interactable;
  if (!face || shade == shaded_) return;
  shaded_ = shade;
  face->color = shade ? hr::Color{restColor_.r * kDisabledShade, restColor_.g * kDisabledShade,
                                  restColor_.b * kDisabledShade, restColor_.a}
                      : restColor_;
}

void ButtonFeedback::Squeeze() {
  hr::Tweens& tweens = hr::Tweens::Instance();
  const hr::Ref<hr::SceneObject> target(sceneObject());
  const glm::vec3 rest = restScale_;
  tweens.Kill(sceneObject());  // a press during the last one starts over from where it is
  tweens.ScaleTo(sceneObject(), rest * kPressedScale, kSqueezeSeconds)
      .SetUpdate(true)
      .OnComplete([target, rest] {
        if (hr::SceneObject* object = target.get())
          hr::Tweens::Instance().ScaleTo(*object, rest, kReleaseSeconds).SetUpdate(true);
      });
}
