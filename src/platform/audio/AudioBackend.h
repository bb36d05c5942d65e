// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace hr {

struct AudioClip;
class AudioMixer;

// A playing sound, as the backend knows it; 0 is never a voice.
using VoiceId = std::uint32_t;

// One sound to start. The backend multiplies the volume by the mixer group's gain and by the
// listener volume; keeping the mixer here lets a backend follow changes to a live loop.
struct PlayRequest {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // 0..1, the source's volume times any one-shot scale
  float pitch = 1.0f;   // playback speed factor
  int priority = 128;   // 0 most important .. 256 least
  bool loop = false;
  std::shared_ptr<const AudioMixer> mixer;  // none: the sound bypasses every mixer
  std::string mixerGroup;                   // the group of `mixer` it plays through

  // Volume after the mixer group and those above it, before the listener.
  float MixedVolume() const;
};

// Where sounds go: the SDL_mixer backend plays them, the null backend records them. The
// audio sources talk to the current backend only.
class AudioBackend {
 public:
  AudioBackend() = default;
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;
  virtual ~AudioBackend() = default;

  // 0 if the sound could not be started.
  virtual VoiceId Play(const PlayRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void StopAll() = 0;
  // The listener volume, 0..1, over every voice, those already playing included.
  virtual void SetListenerVolume(float volume) = 0;
  // A mixer changed a group's volume: voices already playing follow it.
  virtual void RefreshVolumes() {}
  // The game went to the background: the device falls silent, and voices hold their place
  // (new ones too) until it comes back. Apart from the listener volume, which the game sets.
  virtual void Suspend(bool suspended) { (void)suspended; }

  static AudioBackend& Current();
  // Installs a backend and tells it the listener volume; null brings back a fresh null
  // backend. The previous backend's voices are stopped.
  static void Use(std::shared_ptr<AudioBackend> backend);
  // Suspends the current backend and every later one, or brings them back.
  static void SetSuspended(bool suspended);
  static bool suspended();
};

}  // namespace hr
