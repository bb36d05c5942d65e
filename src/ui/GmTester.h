// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"

// Two debug-GUI buttons that jump straight to the result screens: "Win" with three keys and a
// hundred coins, "Fail". Only developer and QA sessions put one in the scene.
class GmTester final : public hr::Behaviour<GmTester> {
 public:
  static constexpr int kWinRate = 3;
  static constexpr int kWinCoins = 100;
  static constexpr int kWinKeys = 3;
  // Fractions of the screen; both heights are fractions of its width.
  static constexpr float kWinX = 0.2f;
  static constexpr float kFailX = 0.4f;
  static constexpr float kTop = 0.02f;
  static constexpr float kWidth = 0.08f;
  static constexpr float kHeight = 0.1f;

  void OnDebugGui() override;  // every frame, in the debug GUI pass
};
