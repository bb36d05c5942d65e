// SPDX-License-Identifier: MIT
// The dump's "haptics", "notch" and "audio" sections: what the phone around the game says.
#include "qa/DumpSections.h"

#include <string>

#include "platform/audio/MasterVolume.h"
#include "platform/sdk/HapticPreset.h"
#include "platform/sdk/Haptics.h"
#include "qa/DumpValues.h"
#include "services/NotchScreen.h"
#include "services/VibrateController.h"

namespace qa::dump {

// Reports haptics, notch and listener volume from static state instead of the session. The three
// functions leave their parameter unnamed for that reason, and take it only to share the signature
// of the other sections.
Json Haptics(SessionView&) {
  const VibrateController* controller = VibrateController::instance.get();
  // May hold nothing, so it is tested before it is dereferenced and null is written in its place.
  const auto last = hr::Haptics::lastPreset();
  return {{"supported", controller ? Json(controller->HapticsSupported()) : Json(nullptr)},
          {"plays", hr::Haptics::plays()},
          {"lastPreset", last ? Json(std::string(hr::HapticPresetName(*last))) : Json(nullptr)}};
}

Json Notch(SessionView&) {
  return {{"isNotch", NotchScreen::isNotch},
          {"SafeAreaHeight", NotchScreen::SafeAreaHeight},
          {"notchInfo", NotchScreen::notchInfo}};
}

Json Audio(SessionView&) {
  return {{"listenerVolume", Num(hr::MasterVolume::volume())}};
}

}  // namespace qa::dump
