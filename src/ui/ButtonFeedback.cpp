// SPDX-License-Identifier: MIT
#include "ui/ButtonFeedback.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// Gives a button a brief squeeze on each click and a darker face while it is not interactable.
// Awake records the scale and colour at rest, which Squeeze and Update later return to, so both
// must be untouched when it runs. Update writes the colour only when the interactable state flips.
void ButtonFeedback::Awake() {
  restScale_ = transform().localScale();
  if (const hr::Image* face = gameObject().GetComponent<hr::Image>()) restColor_ = face->color;
  if (hr::Button* button = gameObject().GetComponent<hr::Button>())
    button->onClick.AddListener(*this, [this] { Squeeze(); });
}

void ButtonFeedback::Update() {
  const hr::Button* button = gameObject().GetComponent<hr::Button>();
  hr::Image* face = gameObject().GetComponent<hr::Image>();
  const bool shade = button && !button->interactable;
  if (!face || shade == shaded_) return;
  shaded_ = shade;
  face->color = shade ? hr::Color{restColor_.r * kDisabledShade, restColor_.g * kDisabledShade,
                                  restColor_.b * kDisabledShade, restColor_.a}
                      : restColor_;
}

void ButtonFeedback::Squeeze() {
  hr::Tweens& tweens = hr::Tweens::Instance();
  // The release starts after the squeeze has ended, so it goes through a Ref that is checked again
  // in case the object is gone.
  const hr::Ref<hr::GameObject> target(gameObject());
  const glm::vec3 rest = restScale_;
  tweens.Kill(gameObject());  // a press during the last one starts over from where it is
  tweens.DOScale(gameObject(), rest * kPressedScale, kSqueezeSeconds)
      .SetUpdate(true)
      .OnComplete([target, rest] {
        if (hr::GameObject* object = target.get())
          hr::Tweens::Instance().DOScale(*object, rest, kReleaseSeconds).SetUpdate(true);
      });
}
