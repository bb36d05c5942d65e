// SPDX-License-Identifier: MIT
#include "ui/ButtonFeedback.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// The scale and colour read here are the baseline that squeezing and shading work from, so they
// must be captured before either has altered them.
void ButtonFeedback::OnCreate() {
  restScale_ = transform().localScale();
  face_ = hr::Ref<hr::Image>(sceneObject().Get<hr::Image>());
  button_ = hr::Ref<hr::Button>(sceneObject().Get<hr::Button>());
  if (const hr::Image* face = face_.get()) restColor_ = face->color;
  if (hr::Button* button = button_.get()) button->clicked.Connect(*this, [this] { Squeeze(); });
}

void ButtonFeedback::VisitRefs(const hr::RefVisitor& visit) {
  visit(button_);
  visit(face_);
}

void ButtonFeedback::OnFrame() {
  // Looked for again only while missing: a face or button added after creation still counts.
  if (!button_) button_ = hr::Ref<hr::Button>(sceneObject().Get<hr::Button>());
  if (!face_) face_ = hr::Ref<hr::Image>(sceneObject().Get<hr::Image>());
  const hr::Button* button = button_.get();
  hr::Image* face = face_.get();
  // Without a button the face counts as enabled and keeps its rest colour.
  const bool shade = button && !button->interactable;
  // The colour is written only when the state flips; while there is no face, shaded_ stays
  // unchanged, so the flip remains pending.
  if (!face || shade == shaded_) return;
  shaded_ = shade;
  face->color = shade ? hr::Color{restColor_.r * kDisabledShade, restColor_.g * kDisabledShade,
                                  restColor_.b * kDisabledShade, restColor_.a}
                      : restColor_;
}

void ButtonFeedback::Squeeze() {
  hr::Tweens& tweens = hr::Tweens::Instance();
  const hr::Ref<hr::SceneObject> target(sceneObject());
  // Both tweens aim at multiples of the stored rest scale, not the current one, so rapid presses
  // cannot shrink the object further each time.
  const glm::vec3 rest = restScale_;
  tweens.Kill(sceneObject());  // a press during the last one starts over from where it is
  tweens.ScaleTo(sceneObject(), rest * kPressedScale, kSqueezeSeconds)
      .SetUpdate(true)
      .OnComplete([target, rest] {
        // The object may be gone once the squeeze completes, hence the Ref checked here.
        if (hr::SceneObject* object = target.get())
          hr::Tweens::Instance().ScaleTo(*object, rest, kReleaseSeconds).SetUpdate(true);
      });
}
