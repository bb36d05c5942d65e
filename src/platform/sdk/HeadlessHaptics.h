// SPDX-License-Identifier: MIT
#pragma once

#include "platform/sdk/HapticsBackend.h"

namespace hr {

// Headless runs: supported or not as set, and nothing felt; every haptic is only recorded.
class HeadlessHaptics final : public HapticsBackend {
 public:
  explicit HeadlessHaptics(bool supported) : supported_(supported) {}

  bool Supported() const override { return supported_; }
  std::string_view Play(HapticPreset) override { return supported_ ? "recorded" : "none"; }
  std::string_view Vibrate() override { return "recorded"; }

 private:
  bool supported_;
};

}  // namespace hr
