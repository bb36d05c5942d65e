// SPDX-License-Identifier: MIT
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Debug.h"

namespace hr {
namespace {

constexpr int kOutputChannels = 2;  // stereo
// Playback speeds are kept to the hundredth, so that a clip has only a few resampled copies
// however many pitches the game asks for.
constexpr float kPitchStep = 0.01f;
constexpr float kSlowestPitch = 0.1f;

// The rate to read the clip at for its pitch: read faster than it was recorded, it plays
// faster and higher. SDL_mixer cannot play backwards, so a negative pitch plays forwards.
int PlaybackRate(const AudioClip& clip, float pitch) {
  if (!std::isfinite(pitch)) pitch = 1.0f;
  const float speed =
      std::max(kSlowestPitch, std::round(std::fabs(pitch) / kPitchStep) * kPitchStep);
  return static_cast<int>(std::lround(static_cast<double>(clip.frequency) * speed));
}

std::shared_ptr<AudioBackend> Silent(const std::string& reason, std::string* why) {
  const std::string notice = "Audio: no sound device (" + reason + "); the game plays silently";
  if (why)
    *why = notice;
  else
    Debug::Log(notice);
  return std::make_shared<NullAudioBackend>();
}

}  // namespace

std::shared_ptr<AudioBackend> SdlAudioBackend::OpenOrNull(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Silent(SDL_GetError(), why);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
    const std::string reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Silent(reason, why);
  }
  DeviceFormat device;
  Mix_QuerySpec(&device.frequency, &device.format, &device.channels);
  Mix_AllocateChannels(kChannels);
  return std::shared_ptr<SdlAudioBackend>(new SdlAudioBackend(device));
}

SdlAudioBackend::SdlAudioBackend(DeviceFormat device) : device_(device) {}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [key, converted] : converted_) FreeChunk(converted);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL_mixer plays a chunk at the device rate, so each playback speed is a resampled copy of its
// own.
VoiceId SdlAudioBackend::Play(const PlayRequest& request) {
  ForgetExpiredClips();
  if (!request.clip || request.clip->samples.empty()) return 0;
  Mix_Chunk* chunk = ChunkFor(request.clip, PlaybackRate(*request.clip, request.pitch));
  if (!chunk) return 0;
  const int channel = PickChannel(request.priority);
  if (channel < 0) return 0;

  Mix_HaltChannel(channel);
  const VoiceId voice = nextVoice_++;
  if (nextVoice_ == 0) nextVoice_ = 1;
  channels_[channel] = {voice, request.priority, ++started_, request};
  ApplyVolume(channel);  // before it starts, so that it never sounds at the last one's volume
  if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
    channels_[channel] = {};
    return 0;
  }
  if (suspended_) Mix_Pause(channel);
  return voice;
}

void SdlAudioBackend::Suspend(bool suspended) {
  suspended_ = suspended;
  if (suspended) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

void SdlAudioBackend::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_[channel] = {};
}

bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudioBackend::StopAll() {
  Mix_HaltChannel(-1);
  channels_.fill({});
}

void SdlAudioBackend::SetListenerVolume(float volume) {
  if (std::isnan(volume)) return;
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolumes();
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip, int rate) {
  Converted& converted = converted_[{clip.get(), rate}];
  if (converted.chunk && converted.clip.lock() == clip) return converted.chunk;
  // A clip made where a freed one lived: never play the old samples.
  FreeChunk(converted);

  const std::size_t bytes = clip->samples.size() * sizeof(std::int16_t);
  if (bytes > static_cast<std::size_t>(INT_MAX / 8)) return nullptr;
  SDL_AudioCVT cvt;
  const int needed =
      SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), rate,
                        device_.format, static_cast<Uint8>(device_.channels), device_.frequency);
  if (needed < 0) return nullptr;
  converted.pcm.resize(bytes * static_cast<std::size_t>(needed ? cvt.len_mult : 1));
  std::memcpy(converted.pcm.data(), clip->samples.data(), bytes);
  if (needed) {
    cvt.buf = converted.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
    converted.pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
  }
  converted.chunk =
      Mix_QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
  converted.clip = clip;
  return converted.chunk;
}

void SdlAudioBackend::ForgetExpiredClips() {
  for (auto it = converted_.begin(); it != converted_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    FreeChunk(it->second);
    it = converted_.erase(it);
  }
}

int SdlAudioBackend::PickChannel(int priority) const {
  for (int i = 0; i < kChannels; ++i)
    if (!Mix_Playing(i)) return i;
  // Larger numbers matter less.
  int victim = 0;
  for (int i = 1; i < kChannels; ++i) {
    const Channel& c = channels_[i];
    const Channel& v = channels_[victim];
    if (c.priority > v.priority || (c.priority == v.priority && c.started < v.started)) victim = i;
  }
  return channels_[victim].priority >= priority ? victim : -1;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
  if (!voice) return -1;
  for (int i = 0; i < kChannels; ++i)
    if (channels_[i].voice == voice) return i;
  return -1;
}

void SdlAudioBackend::ApplyVolume(int channel) const {
  const Channel& c = channels_[channel];
  if (!c.voice) return;
  const float mixed = c.request.MixedVolume() * listenerVolume_;
  const float gain = std::isnan(mixed) ? 0.0f : std::clamp(mixed, 0.0f, 1.0f);
  Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::ApplyVolumes() const {
  for (int i = 0; i < kChannels; ++i) ApplyVolume(i);
}

void SdlAudioBackend::FreeChunk(Converted& converted) {
  // SDL_mixer halts the channels still playing a chunk before it frees it.
  if (converted.chunk) Mix_FreeChunk(converted.chunk);
  converted.chunk = nullptr;
  converted.pcm.clear();
}

}  // namespace hr
