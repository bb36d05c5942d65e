// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hr {

// The haptics library's preset patterns, in its numbering.
enum class HapticPreset {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

constexpr std::string_view HapticPresetName(HapticPreset preset) {
  constexpr std::string_view kNames[] = {
      "selection",    "success",     "warning",     "failure",    "lightImpact",
      "mediumImpact", "heavyImpact", "rigidImpact", "softImpact", "none"};
  const auto index = static_cast<int>(preset);
  return index >= 0 && index < 10 ? kNames[index] : "?";
}

// How a preset is asked to play. The game plays presets bare: no fallback to a plain
// vibration where the device cannot play them, none of the library's extra gamepad rumble, no
// routine host and no particular controller.
struct HapticOptions {
  bool fallbackToVibration = false;
  bool gamepadRumble = false;
  bool routineHost = false;
  int controllerId = -1;
};

}  // namespace hr
