// SPDX-License-Identifier: MIT
#include "ui/UnlockPage.h"

#include <cstdlib>

#include <fmt/format.h>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Preferences.h"

// Shows a skin's unlock page and hides it again. Unlock() activates the object, stores the flag
// and starts Closing(), which runs CloseCountDown down frame by frame, plays the close state and
// then deactivates the object. CloseAdvance() acts only through that shared countdown.
void UnlockPage::VisitRefs(const hr::RefVisitor& visit) {
  visit(Icon);
  visit(animator);
}

std::string UnlockPage::UnlockKey(int Index) {
  // At least three digits after any sign, as the key has always been written.
  return fmt::format("Skin {}{:03}", Index < 0 ? "-" : "", std::abs(static_cast<long long>(Index)));
}

void UnlockPage::Unlock(int Index) {
  sceneObject().SetActive(true);
  CloseCountDown = kShowSeconds;
  if (auto icon = hr::Assets::Load<hr::Sprite>(fmt::format(kIconPath, Index)))
    if (hr::Image* image = Icon.get()) image->sprite = std::move(icon);
  hr::Preferences::SetInt(UnlockKey(Index), 1);
  if (hr::AnimationController* a = animator.get()) a->Play(kOpenState);
  StartRoutine(Closing());
}

void UnlockPage::CloseAdvance() {
  // Zero still passes the loop's test, so closing starts after the next frame's time is taken off.
  CloseCountDown = 0.0f;
}

hr::Routine UnlockPage::Closing() {
  while (CloseCountDown >= 0.0f) {
    CloseCountDown -= hr::Time::frameTime();
    co_await hr::NextFrame{};
  }
  if (hr::AnimationController* a = animator.get()) a->Play(kCloseState);
  co_await hr::WaitSeconds{kCloseSeconds};
  sceneObject().SetActive(false);
}
