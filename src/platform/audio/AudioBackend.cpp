// SPDX-License-Identifier: MIT
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MasterVolume.h"
#include "platform/audio/NullAudioBackend.h"

namespace hr {
namespace {

// Outlives the sources that an engine torn down at exit still stops.
std::shared_ptr<AudioBackend>& CurrentBackend() {
  static auto* current = new std::shared_ptr<AudioBackend>(std::make_shared<NullAudioBackend>());
  return *current;
}

bool& Suspended() {
  static bool suspended = false;
  return suspended;
}

}  // namespace

float PlayRequest::MixedVolume() const {
  // With a group set to 0 dB and everything above it at full scale, the gain is 0.1, so a volume
  // of 0.5 comes out as 0.05.
  return mixer ? volume * mixer->Gain(mixerGroup) : volume;
}

AudioBackend& AudioBackend::Current() {
  return *CurrentBackend();
}

void AudioBackend::Use(std::shared_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_shared<NullAudioBackend>();
  auto& current = CurrentBackend();
  // Installing the backend already in use must not cut off its voices.
  if (current == backend) return;
  current->StopAll();
  // Volume and suspension reach the new backend before it becomes current, so no sound can start
  // on it at the wrong level or while the game is in the background.
  backend->SetListenerVolume(MasterVolume::volume());
  if (Suspended()) backend->Suspend(true);
  current = std::move(backend);
}

void AudioBackend::SetSuspended(bool suspended) {
  // Repeated calls with the same state are not forwarded.
  if (Suspended() == suspended) return;
  Suspended() = suspended;
  Current().Suspend(suspended);
}

bool AudioBackend::suspended() {
  return Suspended();
}

}  // namespace hr
