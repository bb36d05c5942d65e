// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "platform/sdk/HapticPreset.h"

namespace hr {

// What turns a haptic into something felt or seen. Each play returns how it was rendered
// ("rumble", "shake", "recorded", "none"), for the trace.
class HapticsBackend {
 public:
  HapticsBackend() = default;
  HapticsBackend(const HapticsBackend&) = delete;
  HapticsBackend& operator=(const HapticsBackend&) = delete;
  virtual ~HapticsBackend() = default;

  virtual bool Supported() const = 0;
  virtual std::string_view Play(HapticPreset preset) = 0;
  virtual std::string_view Vibrate() = 0;
};

}  // namespace hr
