// SPDX-License-Identifier: MIT
#include "platform/audio/LateAudioBackend.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace hr {

// Buffers sound requests until a device is attached, then forwards to it. Before that, `waiting_`
// numbers and times the voices while `asked_` keeps the requests to replay; afterwards `onDevice_`
// translates those same numbers to the device's. Volume and suspension are remembered throughout,
// because Attach must pass them on before it starts any voice.
void LateAudioBackend::Attach(std::shared_ptr<AudioBackend> device) {
  if (device_) return;
  device_ = device ? std::move(device) : std::make_shared<NullAudioBackend>();
  device_->SetListenerVolume(listenerVolume_);
  if (suspended_) device_->Suspend(true);
  // In the order they were started, so that the device's own choice of channels goes the same.
  std::vector<VoiceId> sounding;
  // `asked_` still holds one-shots that ran out by themselves, so `waiting_` decides which are
  // still sounding.
  for (const auto& [voice, request] : asked_)
    if (waiting_.IsPlaying(voice)) sounding.push_back(voice);
  std::sort(sounding.begin(), sounding.end());
  // A voice the device refuses gets no entry, so IsPlaying reports it as ended.
  for (const VoiceId voice : sounding)
    if (const VoiceId played = device_->Play(asked_.at(voice))) onDevice_[voice] = played;
  asked_.clear();
  waiting_.StopAll();
}

VoiceId LateAudioBackend::Play(const PlayRequest& request) {
  const VoiceId voice = waiting_.Play(request);  // numbers the voice either way
  if (!voice) return 0;
  if (!device_) {
    asked_[voice] = request;
    return voice;
  }
  // Only the number was needed: taking it from the same counter keeps new voices distinct from
  // those handed out before the device came.
  waiting_.Stop(voice);
  // Nobody stops a one-shot that ran out; its number goes once the device says so.
  if (onDevice_.size() >= kForgetAt)
    std::erase_if(onDevice_,
                  [this](const auto& entry) { return !device_->IsPlaying(entry.second); });
  const VoiceId played = device_->Play(request);
  if (!played) return 0;
  onDevice_[voice] = played;
  return voice;
}

void LateAudioBackend::Stop(VoiceId voice) {
  if (!device_) {
    waiting_.Stop(voice);
    asked_.erase(voice);
    return;
  }
  // A number no longer in the map, such as a forgotten one-shot's, is ignored.
  if (auto it = onDevice_.find(voice); it != onDevice_.end()) {
    device_->Stop(it->second);
    onDevice_.erase(it);
  }
}

bool LateAudioBackend::IsPlaying(VoiceId voice) const {
  if (!device_) return waiting_.IsPlaying(voice);
  const auto it = onDevice_.find(voice);
  return it != onDevice_.end() && device_->IsPlaying(it->second);
}

void LateAudioBackend::StopAll() {
  waiting_.StopAll();
  asked_.clear();
  if (device_) device_->StopAll();
  onDevice_.clear();
}

void LateAudioBackend::SetListenerVolume(float volume) {
  listenerVolume_ = volume;
  waiting_.SetListenerVolume(volume);
  if (device_) device_->SetListenerVolume(volume);
}

void LateAudioBackend::RefreshVolumes() {
  if (device_) device_->RefreshVolumes();
}

void LateAudioBackend::Suspend(bool suspended) {
  suspended_ = suspended;
  if (device_) device_->Suspend(suspended);
}

}  // namespace hr
