// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/Signal.h"
#include "platform/sdk/HapticPreset.h"

namespace hr {

class HapticsBackend;

// One haptic as it was asked for and rendered.
struct HapticEvent {
  enum class Kind { Preset, Vibration };
  Kind kind = Kind::Vibration;
  HapticPreset preset = HapticPreset::None;  // presets only
  std::string_view rendered;                 // see HapticsBackend
  int number = 0;                            // 1 for the first haptic of the process
};

// The haptics library stand-in: the support query, preset patterns and the plain vibration,
// rendered by the backend in use (headless and unsupported until one is chosen). Main thread.
class Haptics final {
 public:
  Haptics() = delete;

  // The backend from now on; null: headless and unsupported.
  static void Use(std::unique_ptr<HapticsBackend> backend);

  static bool IsSupported();
  static void Play(HapticPreset preset, const HapticOptions& options = {});
  static void Vibrate();

  // Every haptic, as it is played.
  static Signal<const HapticEvent&>& onPlayed();
  static int plays();
  static std::optional<HapticPreset> lastPreset();
  static int supportQueries();
  // Headless, unsupported, nothing played (tests).
  static void Reset();
};

}  // namespace hr
