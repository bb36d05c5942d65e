// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

#include "platform/sdk/HapticsBackend.h"

namespace hr {

// The browser's vibration (navigator.vibrate): where the browser has it, the device supports
// haptics and each preset plays as a vibration pattern; where it has not, there is no support
// and a plain vibration does nothing. A phone's vibration motor has one strength, so a preset's
// weight is in how long it runs and how often it beats (see docs/web.md for the table).
class WebHaptics final : public HapticsBackend {
 public:
  // Milliseconds, on and off in turn, starting on.
  using Pattern = std::span<const int>;

  static Pattern PresetPattern(HapticPreset preset);
  static Pattern PlainPattern();

  bool Supported() const override;
  std::string_view Play(HapticPreset preset) override;
  std::string_view Vibrate() override;

 private:
  static std::string_view Buzz(Pattern pattern);
};

}  // namespace hr
