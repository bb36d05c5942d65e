// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace hr {

// Plays sounds through SDL_mixer on a fixed set of channels. When every channel is busy, a
// new sound takes the channel of the least important one playing (the oldest among equals),
// unless all of those matter more than it does; then it is not started. A channel's volume is
// the sound's own volume times its mixer group's gain (the master's included) times the
// listener volume, and follows changes to either while the sound plays. A pitch plays the sound
// that much faster and higher (to the hundredth; a negative one plays forwards).
class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 16;
  static constexpr int kFrequency = 44100;    // sample frames per second
  static constexpr int kBufferFrames = 1024;  // sample frames a mix, about 23 ms

  // The SDL_mixer backend, or the null one when no audio device opens (said in one log line,
  // or, given `why`, in that string instead).
  static std::shared_ptr<AudioBackend> OpenOrNull(std::string* why = nullptr);
  ~SdlAudioBackend() override;

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;
  void SetListenerVolume(float volume) override;
  void RefreshVolumes() override { ApplyVolumes(); }
  void Suspend(bool suspended) override;

 private:
  struct DeviceFormat {
    int frequency = kFrequency;
    std::uint16_t format = 0;  // an SDL audio format
    int channels = 2;
  };
  // A clip converted to the device's format; the chunk points into `pcm`.
  struct Converted {
    std::weak_ptr<const AudioClip> clip;
    std::vector<std::uint8_t> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    VoiceId voice = 0;
    int priority = 0;
    std::uint64_t started = 0;  // order of starting, to pick the oldest
    PlayRequest request;        // keeps the clip alive while it plays, and its mixer group
  };

  explicit SdlAudioBackend(DeviceFormat device);
  void ForgetExpiredClips();
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, int rate);
  int PickChannel(int priority) const;
  int ChannelOf(VoiceId voice) const;
  void ApplyVolume(int channel) const;
  void ApplyVolumes() const;
  void FreeChunk(Converted& converted);

  DeviceFormat device_;
  // By clip and the rate it is read at: one copy for each pitch it plays at.
  std::map<std::pair<const AudioClip*, int>, Converted> converted_;
  std::array<Channel, kChannels> channels_{};
  VoiceId nextVoice_ = 1;
  std::uint64_t started_ = 0;
  float listenerVolume_ = 1.0f;
  bool suspended_ = false;  // the game is in the background
};

}  // namespace hr
