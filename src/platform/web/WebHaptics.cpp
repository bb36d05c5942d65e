// SPDX-License-Identifier: MIT
#include "platform/web/WebHaptics.h"

#include <emscripten.h>

#include <iterator>
#include <memory>

#include "platform/sdk/DeviceHaptics.h"

namespace hr {
namespace {

// A selection is the lightest tick a motor gives; impacts grow with their weight (a rigid one
// is short and hard, a soft one longer than a light one but under a medium one); the
// notifications beat: success twice rising, warning twice even, failure three times.
constexpr int kSelection[] = {8};
constexpr int kSuccess[] = {20, 60, 35};
constexpr int kWarning[] = {35, 70, 35};
constexpr int kFailure[] = {45, 50, 45, 50, 70};
constexpr int kLightImpact[] = {12};
constexpr int kMediumImpact[] = {30};
constexpr int kHeavyImpact[] = {50};
constexpr int kRigidImpact[] = {10};
constexpr int kSoftImpact[] = {20};
constexpr WebHaptics::Pattern kPresetPatterns[] = {
    kSelection,    kSuccess,     kWarning,     kFailure,    kLightImpact,
    kMediumImpact, kHeavyImpact, kRigidImpact, kSoftImpact, {},  // none
};
// What a phone's own plain vibration lasts.
constexpr int kPlain[] = {200};

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(int, hr_web_can_vibrate, (), {
  return typeof navigator.vibrate === 'function' ? 1 : 0;
});

// 1 when the browser took the pattern (it refuses one before the player first touched the page).
EM_JS(int, hr_web_vibrate, (const int* pattern, int count), {
  if (typeof navigator.vibrate !== 'function') return 0;
  var steps = [];
  for (var i = 0; i < count; i++) steps.push(HEAP32[(pattern >> 2) + i]);
  try { return navigator.vibrate(steps) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on

}  // namespace

std::unique_ptr<HapticsBackend> MakeDeviceHaptics() {
  return std::make_unique<WebHaptics>();
}

WebHaptics::Pattern WebHaptics::PresetPattern(HapticPreset preset) {
  const auto index = static_cast<std::size_t>(preset);
  return index < std::size(kPresetPatterns) ? kPresetPatterns[index] : Pattern{};
}

WebHaptics::Pattern WebHaptics::PlainPattern() {
  return kPlain;
}

bool WebHaptics::Supported() const {
  return hr_web_can_vibrate() == 1;
}

std::string_view WebHaptics::Play(HapticPreset preset) {
  return Buzz(PresetPattern(preset));
}

// Without the browser's vibration the phone has no haptics: the plain vibration does nothing.
std::string_view WebHaptics::Vibrate() {
  return Buzz(PlainPattern());
}

std::string_view WebHaptics::Buzz(Pattern pattern) {
  if (pattern.empty()) return "none";
  return hr_web_vibrate(pattern.data(), static_cast<int>(pattern.size())) == 1 ? "vibrate" : "none";
}

}  // namespace hr
