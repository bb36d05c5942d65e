// SPDX-License-Identifier: MIT
#include "ui/UnlockPage.h"

#include <cstdlib>

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"

// Shows a newly unlocked skin, stores its flag and hides the page again through a per-frame
// coroutine. Unlock fills the shared countdown before it starts Closing, which drains it;
// CloseAdvance steers that coroutine only by emptying the same countdown.
void UnlockPage::VisitRefs(const hr::RefVisitor& visit) {
  visit(Icon);
  visit(animator);
}

std::string UnlockPage::UnlockKey(int Index) {
  // At least three digits after any sign, as the key has always been written.
  return fmt::format("Skin {}{:03}", Index < 0 ? "-" : "", std::abs(static_cast<long long>(Index)));
}

void UnlockPage::Unlock(int Index) {
  gameObject().SetActive(true);
  CloseCountDown = kShowSeconds;
  if (auto icon = hr::Resources::Load<hr::Sprite>(fmt::format(kIconPath, Index)))
    if (hr::Image* image = Icon.get()) image->sprite = std::move(icon);
  hr::PlayerPrefs::SetInt(UnlockKey(Index), 1);
  if (hr::Animator* a = animator.get()) a->Play(kOpenState);
  StartCoroutine(Closing());
}

void UnlockPage::CloseAdvance() {
  // Zero still passes the `>= 0` test in Closing, so the loop goes on until a frame's delta takes
  // the countdown below zero.
  CloseCountDown = 0.0f;
}

hr::Routine UnlockPage::Closing() {
  while (CloseCountDown >= 0.0f) {
    CloseCountDown -= hr::Time::deltaTime();
    co_await hr::NextFrame{};
  }
  if (hr::Animator* a = animator.get()) a->Play(kCloseState);
  co_await hr::WaitSeconds{kCloseSeconds};
  gameObject().SetActive(false);
}
