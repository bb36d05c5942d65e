// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"

namespace hr {

// Stands in for the sound device while it is still to be opened, so that a window shows its
// first frame before the device is asked for (opening one can take a tenth of a second, more
// where no sound server answers). Until then it plays nothing and keeps every voice as the
// null backend would; once the device is attached, every voice still sounding (a music loop
// above all) starts on the device, and from then on each call goes through, under the voice
// numbers this stand-in gave out.
class LateAudioBackend final : public AudioBackend {
 public:
  static constexpr std::size_t kForgetAt = 256;  // voices on the device before ended ones go

  // Hands the voices still sounding to `device` (the null backend if none) and forwards to it
  // from now on; a second call is ignored.
  void Attach(std::shared_ptr<AudioBackend> device);
  bool attached() const { return device_ != nullptr; }

  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void StopAll() override;
  void SetListenerVolume(float volume) override;
  void RefreshVolumes() override;
  void Suspend(bool suspended) override;

 private:
  std::shared_ptr<AudioBackend> device_;
  NullAudioBackend waiting_;                        // the voices until then, by their numbers
  std::unordered_map<VoiceId, PlayRequest> asked_;  // what each of them asked for
  std::unordered_map<VoiceId, VoiceId> onDevice_;   // our number to the device's
  float listenerVolume_ = 1.0f;
  bool suspended_ = false;
};

}  // namespace hr
