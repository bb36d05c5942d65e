// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A skin's progress icon that fills from one percentage to another in a fixed time, with a
// percentage label; a fill that ends above 100 % unlocks the level controller's next skin.
class GameProgress final : public hr::Behaviour<GameProgress> {
 public:
  // Fraction of the distance covered per second: every fill takes 1 / kFillRate = 1.25 s.
  static constexpr float kFillRate = 0.8f;
  static constexpr float kFullPercent = 100.0f;
  static constexpr const char* kIconPath = "Texture/SkinIcon/{}_0";
  static constexpr const char* kBackgroundPath = "Texture/SkinIcon/{}_1";

  hr::Ref<hr::Image> Background;
  hr::Ref<hr::Image> IconSelf;
  hr::Ref<hr::Text> Progress;

  // Shows skin Index and fills from Origin to Aim (capped at 100), both in percent.
  void AddToProgress(int Index, float Origin, float Aim);

  float lastProgress() const { return LastProgress; }

  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  // Puts the skin's two icons up; false, changing nothing, when it has no icon.
  bool SkinProgress(int Index);
  hr::Routine Fill(float target);

  float LastProgress = 0.0f;
};
