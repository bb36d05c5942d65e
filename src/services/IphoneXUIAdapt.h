// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiRect.h"

namespace Tandel::Client::Game::GamePlay {

// Sits on the top bar and moves its top edge down by the notch height once the notch fetcher
// reports a notch; on a screen without one it keeps looking, every kCheckSeconds.
class IphoneXUIAdapt final : public hr::Behaviour<IphoneXUIAdapt> {
 public:
  static constexpr float kCheckSeconds = 0.1f;

  hr::Ref<hr::UiRect> blackRectTransform;

  void WaitNotchScreen();
  // The device model, lower-cased and trimmed, begins with "ipad".
  static bool CheckIsIpad();

  void OnCreate() override;  // finds its rectangle; adapts now or starts looking
  void VisitRefs(const hr::RefVisitor& visit) override;

  bool adapted() const { return isNeedAdapt; }

 private:
  void Adapt();

  hr::Ref<hr::UiRect> uiRect;
  bool isNeedAdapt = false;
};

}  // namespace Tandel::Client::Game::GamePlay
