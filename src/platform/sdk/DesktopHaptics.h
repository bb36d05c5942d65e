// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>

#include "platform/sdk/HapticsBackend.h"

struct _SDL_GameController;

namespace hr {

// The desktop: a connected game controller that can rumble stands in for the phone's haptic
// engine, and plays each preset as a short rumble. Without one the desktop has no haptics, and
// a plain vibration shakes the game view instead. The controller is looked for once, when the
// backend is made (the game asks for support only once).
class DesktopHaptics final : public HapticsBackend {
 public:
  DesktopHaptics();
  ~DesktopHaptics() override;

  bool Supported() const override { return controller_ != nullptr; }
  std::string_view Play(HapticPreset preset) override;
  std::string_view Vibrate() override;

 private:
  _SDL_GameController* controller_ = nullptr;
  bool subsystemStarted_ = false;
};

}  // namespace hr
