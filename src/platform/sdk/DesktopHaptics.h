// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>

#include "platform/sdk/HapticsBackend.h"

namespace hr {

// The desktop: the game controllers that can rumble stand in for the phone's haptic engine,
// and play each preset as a short rumble. Without one the desktop has no haptics, and a plain
// vibration shakes the game view instead. The game asks for support once, but a controller
// plugged in later rumbles too: every haptic goes to the controllers connected at the time.
class DesktopHaptics final : public HapticsBackend {
 public:
  DesktopHaptics();
  ~DesktopHaptics() override;

  bool Supported() const override;
  std::string_view Play(HapticPreset preset) override;
  std::string_view Vibrate() override;

 private:
  bool controllersStarted_ = false;
};

}  // namespace hr
