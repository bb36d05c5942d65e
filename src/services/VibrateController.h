// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/HapticPreset.h"

// The game's single door to the haptics library: a preset pattern where the device supports
// haptics, a plain vibration where it does not. Whether to vibrate at all is the caller's
// choice (the vibration switch).
class VibrateController final : public hr::Behaviour<VibrateController> {
 public:
  static constexpr int kContinuousPulses = 5;

  static inline hr::Ref<VibrateController> instance;

  void Vibrate(hr::HapticPreset hapticTypes = hr::HapticPreset::SoftImpact);
  // Five soft pulses spread over `duration` seconds; overlapping trains interleave.
  void ContinuousVibrate(float duration = 1.0f);

  void OnCreate() override;     // registers and asks for support, once
  void OnDestroyed() override;  // unregisters, unless a later controller took over

  bool HapticsSupported() const { return hapticsSupported; }

 private:
  hr::Routine Pulses(float duration);

  bool hapticsSupported = false;
};
