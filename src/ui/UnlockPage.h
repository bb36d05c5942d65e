// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/engine/AnimationController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"

// The page that pops up with a newly unlocked skin, records the unlock and closes itself after
// a countdown.
class UnlockPage final : public hr::Behaviour<UnlockPage> {
 public:
  static constexpr float kShowSeconds = 5.0f;   // before the page starts closing
  static constexpr float kCloseSeconds = 2.0f;  // the close animation, then hidden
  static constexpr const char* kIconPath = "Texture/SkinIcon/{}_0";
  static constexpr const char* kOpenState = "Open";
  static constexpr const char* kCloseState = "Close";

  hr::Ref<hr::Image> Icon;
  hr::Ref<hr::AnimationController> animator;

  void Unlock(int Index);
  // Cuts the countdown short, for a close button on the page.
  void CloseAdvance();

  // "Skin 007": the preferences key of skin Index's unlock flag.
  static std::string UnlockKey(int Index);

  float closeCountDown() const { return CloseCountDown; }

  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  hr::Routine Closing();

  float CloseCountDown = 0.0f;
};
