// SPDX-License-Identifier: MIT
#include "services/VibrateController.h"

#include "platform/sdk/Haptics.h"

// Plays a preset or a plain vibration according to the support answer stored at creation, and
// builds a longer vibration from a routine that repeats the soft preset.
void VibrateController::OnCreate() {
  instance = hr::Ref<VibrateController>(this);
  hapticsSupported = hr::Haptics::IsSupported();
}

void VibrateController::OnDestroyed() {
  if (instance.get() == this) instance.Reset();
}

void VibrateController::Vibrate(hr::HapticPreset hapticTypes) {
  if (hapticsSupported) {
    hr::Haptics::Play(hapticTypes, hr::HapticOptions{});
  } else {
    hr::Haptics::Vibrate();
  }
}

void VibrateController::ContinuousVibrate(float duration) {
  StartRoutine(Pulses(duration));
}

hr::Routine VibrateController::Pulses(float duration) {
  int count = 0;
  const int maxCount = kContinuousPulses;
  // One second over 5 pulses gives 0.2: pulses start near 0, 0.2, 0.4, 0.6 and 0.8 seconds.
  const float interval = duration / static_cast<float>(maxCount);
  do {
    Vibrate(hr::HapticPreset::SoftImpact);
    ++count;
    co_await hr::WaitSeconds{interval};
  } while (count < maxCount);
}
