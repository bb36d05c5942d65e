// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

namespace hr {

// Plays nothing and records every sound started, for tests, bots and traces. A voice counts
// as playing for its clip's length on unscaled time (sound ignores the time scale), or until
// stopped if it loops.
class NullAudioBackend final : public AudioBackend {
 public:
  // A long headless run keeps only the latest sounds.
  static constexpr std::size_t kMaxRecorded = 4096;

  struct Played {
    std::string clip;
    float volume = 0.0f;  // as heard: source, mixer group and listener volume together
    float pitch = 1.0f;
    int priority = 128;
    bool loop = false;
    VoiceId voice = 0;
  };

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;
  void SetListenerVolume(float volume) override { listenerVolume_ = volume; }

  const std::deque<Played>& played() const { return played_; }
  void Clear() { played_.clear(); }
  float listenerVolume() const { return listenerVolume_; }

 private:
  struct Voice {
    double endsAt = 0.0;  // unscaled seconds; infinite for a loop
  };

  std::deque<Played> played_;
  std::unordered_map<VoiceId, Voice> voices_;
  VoiceId nextVoice_ = 1;
  float listenerVolume_ = 1.0f;
};

}  // namespace hr
