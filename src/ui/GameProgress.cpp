// SPDX-License-Identifier: MIT
#include "ui/GameProgress.h"

#include <algorithm>

#include <fmt/format.h>

#include "gameplay/TestControl.h"
#include "platform/engine/Time.h"
#include "platform/storage/Assets.h"

// Animates a skin's unlock progress. AddToProgress sets the icons and the starting percentage,
// then starts Fill, which moves LastProgress on by one step per frame.
void GameProgress::VisitRefs(const hr::RefVisitor& visit) {
  visit(Background);
  visit(IconSelf);
  visit(Progress);
}

void GameProgress::AddToProgress(int Index, float Origin, float Aim) {
  SkinProgress(Index);  // a missing icon still lets the fill and the label run
  LastProgress = Origin;
  StartRoutine(Fill(std::min(Aim, kFullPercent)));
}

bool GameProgress::SkinProgress(int Index) {
  auto background = hr::Assets::Load<hr::Sprite>(fmt::format(kBackgroundPath, Index));
  auto icon = hr::Assets::Load<hr::Sprite>(fmt::format(kIconPath, Index));
  // Checked before either image is touched, so a missing icon leaves the old pair in place.
  if (!icon) return false;
  if (hr::Image* image = Background.get()) image->sprite = std::move(background);
  if (hr::Image* image = IconSelf.get()) {
    image->sprite = std::move(icon);
    image->type = hr::ImageType::Filled;
  }
  return true;
}

hr::Routine GameProgress::Fill(float target) {
  // Taken once, so the speed stays constant: from 40 to 90 it is 50 * 0.8 = 40 percent per second,
  // done in 1.25 seconds.
  const float difference = target - LastProgress;
  // An aim at or below the origin skips the loop.
  while (LastProgress < target) {
    LastProgress += hr::Time::frameTime() * difference * kFillRate;
    if (hr::Image* icon = IconSelf.get()) icon->setFillAmount(LastProgress / kFullPercent);
    if (hr::Text* label = Progress.get())
      label->text = fmt::format("{}%", static_cast<int>(std::min(LastProgress, kFullPercent)));
    co_await hr::NextFrame{};
  }
  // The last step's overshoot is what carries a fill to 100 over the line.
  if (LastProgress > kFullPercent)
    if (TestControl* level = TestControl::Instance.get()) level->UnlockSkin();
}
