// SPDX-License-Identifier: MIT
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace hr {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

void AudioMixer::Expose(const std::string& parameter, float value) {
  parameters_[parameter] = std::isfinite(value) ? value : 0.0f;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end() || !std::isfinite(value)) return false;
  it->second = value;
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end()) return false;
  value = it->second;
  return true;
}

float AudioMixer::Gain(const std::string& parameter) const {
  float db = 0.0f;
  if (parameter.empty() || !GetFloat(parameter, db)) return 1.0f;
  if (db <= kSilenceDb) return 0.0f;
  return std::pow(10.0f, std::min(db, kMaxGainDb) / 20.0f);
}

}  // namespace hr
