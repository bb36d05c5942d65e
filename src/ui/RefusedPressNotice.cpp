// SPDX-License-Identifier: MIT
#include "ui/RefusedPressNotice.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"

// A click on an enabled but not interactable button shows the notice and sets its full time, so a
// repeated tap extends it; the frame update counts unscaled seconds down and hides it at zero.
void RefusedPressNotice::OnPointerClick() {
  const hr::Button* button = sceneObject().Get<hr::Button>();
  if (!button || !button->enabled() || button->interactable) return;
  left_ = kShowSeconds;
  if (hr::SceneObject* shown = notice.get()) shown->SetActive(true);
}

void RefusedPressNotice::OnFrame() {
  if (left_ <= 0.0f) return;
  left_ -= hr::Time::rawFrameTime();
  if (left_ > 0.0f) return;
  if (hr::SceneObject* shown = notice.get()) shown->SetActive(false);
}

void RefusedPressNotice::VisitRefs(const hr::RefVisitor& visit) {
  visit(notice);
}
