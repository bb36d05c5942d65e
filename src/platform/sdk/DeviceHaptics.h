// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/sdk/HapticsBackend.h"

namespace hr {

// The haptics of the device that the game runs on, as the build has them: the desktop's game
// controllers (DesktopHaptics) or the browser's vibration (platform/web/WebHaptics).
std::unique_ptr<HapticsBackend> MakeDeviceHaptics();

}  // namespace hr
