// SPDX-License-Identifier: MIT
#include "platform/audio/NullAudioBackend.h"

#include <cmath>
#include <limits>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Time.h"

namespace hr {
namespace {

// Simulates playback by the clock alone: Play gives each voice an end time and logs the request,
// and IsPlaying compares that time with the current one. Ended voices stay in the map until the
// next Play sweeps them out.
constexpr float kStillPitch = 1e-3f;  // below this a voice never reaches its end

double EndOf(const PlayRequest& request) {
  const float speed = std::fabs(request.pitch);
  if (request.loop || speed < kStillPitch) return std::numeric_limits<double>::infinity();
  // Direction does not matter: a 2 s clip at pitch -2 ends after 1 s.
  return Time::rawTime() + request.clip->length() / speed;
}

}  // namespace

VoiceId NullAudioBackend::Play(const PlayRequest& request) {
  if (!request.clip) return 0;
  const double now = Time::rawTime();
  std::erase_if(voices_, [&](const auto& entry) { return now >= entry.second.endsAt; });
  const VoiceId voice = nextVoice_++;
  // After the counter wraps, 0 is skipped because it means no voice.
  if (nextVoice_ == 0) nextVoice_ = 1;
  voices_[voice] = {EndOf(request)};
  // The volume is fixed at the start; later mixer or listener changes do not alter the record.
  played_.push_back({request.clip->name, request.MixedVolume() * listenerVolume_, request.pitch,
                     request.priority, request.loop, voice});
  if (played_.size() > kMaxRecorded) played_.pop_front();
  return voice;
}

void NullAudioBackend::Stop(VoiceId voice) {
  voices_.erase(voice);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && Time::rawTime() < it->second.endsAt;
}

void NullAudioBackend::StopAll() {
  voices_.clear();
}

}  // namespace hr
