// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace hr {

struct AudioClip;
class AudioMixer;

// Plays clips through the current audio backend. Only an active, enabled source plays; a
// destroyed one falls silent. The settings are read when a sound starts.
class SoundSource final : public Behaviour<SoundSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  int priority = 128;   // 0 most important .. 256 least
  float pitch = 1.0f;   // -3..3
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool playOnCreate = false;
  // The output group: a group of `outputMixer` (none: the source bypasses every mixer).
  std::shared_ptr<AudioMixer> outputMixer;
  std::string mixerGroup;

  // One sound a source started, as traces and tests see it.
  struct Played {
    std::string source;  // the name of the source's object
    std::string clip;
    std::string mixerGroup;    // empty when the source bypasses every mixer
    float volume = 1.0f;       // the source's volume times the one-shot scale, before the mixer
    float heardVolume = 1.0f;  // after the mixer groups and the listener volume
    float pitch = 1.0f;
    int priority = 128;
    bool loop = false;
    bool oneShot = false;
    bool started = false;  // false if the backend had no channel for it
  };
  // Told of every sound that any source starts, after the backend took it.
  static Signal<const Played&>& played();

  // Starts the clip from the beginning, replacing what Play started before.
  void Play();
  void Stop();
  // Plays a clip over whatever is playing, at the source's volume times the scale (0..1).
  void PlayOnce(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Whether what Play started is still sounding.
  bool isPlaying() const;

  void OnCreate() override;  // plays the clip at once if playOnCreate
  void OnDetach() override;  // the source is destroyed: its sounds stop

 private:
  // The voices of this source; a copied source starts silent rather than sharing them.
  struct Voices {
    Voices() = default;
    Voices(const Voices&) {}
    Voices& operator=(const Voices&) { return *this; }

    VoiceId main = 0;
    std::vector<VoiceId> oneShots;
  };

  bool CanPlay(const AudioClip* sound, const char* what) const;
  PlayRequest RequestFor(const std::shared_ptr<AudioClip>& sound, float volumeScale) const;
  void Announce(const PlayRequest& request, VoiceId voice, bool oneShot) const;

  Voices voices_;
};

}  // namespace hr
