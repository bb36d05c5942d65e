// SPDX-License-Identifier: MIT
#include "platform/sdk/DesktopHaptics.h"

#include <SDL.h>

#include "platform/render/ScreenShake.h"

namespace hr {
namespace {

struct Rumble {
  Uint16 low;   // the heavy motor, 0..65535
  Uint16 high;  // the light motor
  Uint32 milliseconds;
};

constexpr Rumble kPresetRumble[] = {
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
constexpr Rumble kPlainVibration{0x8000, 0x8000, 200};

}  // namespace

DesktopHaptics::DesktopHaptics() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  subsystemStarted_ = true;
  for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (controller && SDL_GameControllerHasRumble(controller)) {
      controller_ = controller;
    } else if (controller) {
      SDL_GameControllerClose(controller);
    }
  }
}

DesktopHaptics::~DesktopHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::string_view DesktopHaptics::Play(HapticPreset preset) {
  const auto index = static_cast<std::size_t>(preset);
  if (!controller_ || index >= std::size(kPresetRumble)) return "none";
  const Rumble& rumble = kPresetRumble[index];
  if (rumble.milliseconds == 0) return "none";
  SDL_GameControllerRumble(controller_, rumble.low, rumble.high, rumble.milliseconds);
  return "rumble";
}

std::string_view DesktopHaptics::Vibrate() {
  if (!controller_) {
    ScreenShake::Start();
    return "shake";
  }
  SDL_GameControllerRumble(controller_, kPlainVibration.low, kPlainVibration.high,
                           kPlainVibration.milliseconds);
  return "rumble";
}

}  // namespace hr
