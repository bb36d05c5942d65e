// SPDX-License-Identifier: MIT
#include "platform/sdk/DesktopHaptics.h"

#include <iterator>

#include "platform/input/GameControllers.h"
#include "platform/render/ScreenShake.h"
#include "platform/sdk/DeviceHaptics.h"

namespace hr {
namespace {

// Plays haptic presets and the plain vibration as controller rumbles. Play uses the preset's
// number as an index into this table, so the rows must stay in HapticPreset's order. Only Vibrate
// falls back to shaking the view when no rumble plays; a preset then just reports "none".
constexpr GameControllers::Rumble kPresetRumble[] = {
    {0x1800, 0x3000, 20},   // selection
    {0x5000, 0x5000, 80},   // success
    {0x7000, 0x7000, 120},  // warning
    {0x9000, 0x9000, 160},  // failure
    {0x2000, 0x3000, 30},   // light impact
    {0x5000, 0x5000, 40},   // medium impact
    {0xB000, 0x9000, 60},   // heavy impact
    {0x0000, 0xFFFF, 30},   // rigid impact
    {0x4000, 0x1800, 50},   // soft impact
    {0x0000, 0x0000, 0},    // none
};
constexpr GameControllers::Rumble kPlainVibration{0x8000, 0x8000, 200};

}  // namespace

std::unique_ptr<HapticsBackend> MakeDeviceHaptics() {
  return std::make_unique<DesktopHaptics>();
}

DesktopHaptics::DesktopHaptics() : controllersStarted_(GameControllers::Start()) {}

DesktopHaptics::~DesktopHaptics() {
  // Stop is called only to match a Start that returned true.
  if (controllersStarted_) GameControllers::Stop();
}

bool DesktopHaptics::Supported() const {
  return GameControllers::CanRumble();
}

std::string_view DesktopHaptics::Play(HapticPreset preset) {
  const auto index = static_cast<std::size_t>(preset);
  // A negative preset turns into a huge index in the unsigned cast, so this one test covers both
  // ends.
  if (index >= std::size(kPresetRumble)) return "none";
  const GameControllers::Rumble& rumble = kPresetRumble[index];
  if (rumble.milliseconds == 0) return "none";
  return GameControllers::Play(rumble) ? "rumble" : "none";
}

std::string_view DesktopHaptics::Vibrate() {
  if (GameControllers::Play(kPlainVibration)) return "rumble";
  ScreenShake::Start();
  return "shake";
}

}  // namespace hr
