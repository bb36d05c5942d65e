// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

// A coin on the track. About a third of the placed coins show; each copy draws afresh. A coin
// that spins turns a step every frame from its first on; the steps are taken when someone
// looks (see hr::LookList), one by one, so that it shows the turn it would have had.
class Gold final : public hr::Behaviour<Gold> {
 public:
  static constexpr int kShowAtMost = 30;  // draws 0..30 of 0..99 show
  static constexpr int kSpinAtMost = 50;
  static constexpr float kSpinDegreesPerFrame = 1.0f;

  int visibilityDraw() const { return k; }

  void OnFirstFrame() override;  // the visibility draw
  void OnSettleLook() override;  // the spins owed
  void OnZoneEnter(hr::Collider& other) override;

 private:
  int k = 0;
  std::int64_t firstSpin_ = 0;  // the frame of the first step
  std::int64_t spun_ = 0;       // steps taken
};
