// SPDX-License-Identifier: MIT
#include "platform/audio/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MasterVolume.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace hr {
namespace {

// Turns a source's settings into a PlayRequest, hands it to the current backend and announces the
// result to listeners. Play keeps a single main voice that it replaces, while PlayOnce adds
// overlapping voices to a list; both are kept so that OnDetach can silence them. Settings are
// clamped on the way out, leaving the public fields untouched.
constexpr float kMaxPitch = 3.0f;  // playback speed factor, either direction
constexpr int kMinPriority = 0;
constexpr int kMaxPriority = 256;

float Clamped(float value, float low, float high, float fallback) {
  // std::clamp would let a NaN through, so it is replaced first.
  return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

bool SoundSource::CanPlay(const AudioClip* sound, const char* what) const {
  if (!sound) return false;  // nothing assigned is nothing to play, as for an empty slot
  if (isEnabledAndShown()) return true;
  Debug::Log(std::string("SoundSource: ") + what + " on the inactive source of " +
             sceneObject().name() + " ignored");
  return false;
}

// A volume of 0.8 with a scale of 0.5 asks for 0.4. A NaN volume gives silence, a NaN pitch normal
// speed.
PlayRequest SoundSource::RequestFor(const std::shared_ptr<AudioClip>& sound,
                                    float volumeScale) const {
  PlayRequest request;
  request.clip = sound;
  request.volume = Clamped(volume, 0.0f, 1.0f, 0.0f) * Clamped(volumeScale, 0.0f, 1.0f, 0.0f);
  request.pitch = Clamped(pitch, -kMaxPitch, kMaxPitch, 1.0f);
  request.priority = std::clamp(priority, kMinPriority, kMaxPriority);
  request.mixer = outputMixer;
  if (outputMixer) request.mixerGroup = mixerGroup;
  return request;
}

void SoundSource::Announce(const PlayRequest& request, VoiceId voice, bool oneShot) const {
  Signal<const Played&>& signal = played();
  // Without listeners, the strings and volumes are not worked out at all.
  if (signal.empty()) return;
  signal.Emit({sceneObject().name(), request.clip->name, request.mixerGroup, request.volume,
               request.MixedVolume() * MasterVolume::volume(), request.pitch, request.priority,
               request.loop, oneShot, voice != 0});
}

Signal<const SoundSource::Played&>& SoundSource::played() {
  // Sources stop at exit after statics are gone; the signal must outlive them.
  static auto* signal = new Signal<const Played&>();
  return *signal;
}

void SoundSource::Play() {
  if (!CanPlay(clip.get(), "Play")) return;
  AudioBackend& backend = AudioBackend::Current();
  // Stopping the old voice first also frees its place in the backend for the new one.
  if (voices_.main) backend.Stop(voices_.main);
  PlayRequest request = RequestFor(clip, 1.0f);
  request.loop = loop;
  // This is 0 if the backend refused, which isPlaying and Stop treat as nothing playing.
  voices_.main = backend.Play(request);
  Announce(request, voices_.main, false);
}

void SoundSource::Stop() {
  if (voices_.main) AudioBackend::Current().Stop(voices_.main);
  voices_.main = 0;
}

void SoundSource::PlayOnce(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!CanPlay(oneShot.get(), "PlayOnce")) return;
  AudioBackend& backend = AudioBackend::Current();
  // One-shots end unannounced, so finished ones are dropped here to keep the list from growing.
  std::erase_if(voices_.oneShots, [&](VoiceId v) { return !backend.IsPlaying(v); });
  const PlayRequest request = RequestFor(oneShot, volumeScale);
  const VoiceId voice = backend.Play(request);
  if (voice) voices_.oneShots.push_back(voice);
  Announce(request, voice, true);
}

bool SoundSource::isPlaying() const {
  return voices_.main && AudioBackend::Current().IsPlaying(voices_.main);
}

void SoundSource::OnCreate() {
  if (playOnCreate && clip) Play();
}

// One-shots must be stopped too, as their numbers are kept only here.
void SoundSource::OnDetach() {
  AudioBackend& backend = AudioBackend::Current();
  Stop();
  for (VoiceId voice : voices_.oneShots) backend.Stop(voice);
  voices_.oneShots.clear();
}

}  // namespace hr
