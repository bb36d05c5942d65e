// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"

// A coin on the track. About a third of the placed coins show; each copy draws afresh.
class Gold final : public hr::Behaviour<Gold> {
 public:
  static constexpr int kShowAtMost = 30;  // draws 0..30 of 0..99 show
  static constexpr int kSpinAtMost = 50;
  static constexpr float kSpinDegreesPerFrame = 1.0f;

  int visibilityDraw() const { return k; }

  void OnFirstFrame() override;  // the visibility draw
  void OnFrame() override;       // spins
  void OnZoneEnter(hr::Collider& other) override;

 private:
  int k = 0;
};
