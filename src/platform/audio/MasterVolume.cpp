// SPDX-License-Identifier: MIT
#include "platform/audio/MasterVolume.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioBackend.h"

namespace hr {
namespace {

// Keeps the one listener volume for the process and passes each accepted change to the current
// backend; AudioBackend::Use gives it to later ones.
float gVolume = 1.0f;

}  // namespace

float MasterVolume::volume() {
  return gVolume;
}

void MasterVolume::setVolume(float volume) {
  if (std::isnan(volume)) return;
  gVolume = std::clamp(volume, 0.0f, 1.0f);
  AudioBackend::Current().SetListenerVolume(gVolume);
}

}  // namespace hr
