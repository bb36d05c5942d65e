// SPDX-License-Identifier: MIT
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/audio/AudioBackend.h"

namespace hr {

// Keeps the groups in a list where each holds its parent's index, with the master at 0. Groups are
// added but not removed, so the indices in parent and parameters_ stay valid. SetFloat finds a
// group through its exposed parameter, stores the decibels and has the backend refresh; Gain then
// multiplies the gains from the group up to the master.
AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  groups_.push_back({std::string(kMasterGroup), -1, kFullScaleDb});
}

bool AudioMixer::AddGroup(std::string_view group, std::string_view parent) {
  const int parentIndex = IndexOf(parent);
  // The parent must exist already, which keeps parents ahead of their children and rules out
  // cycles.
  if (group.empty() || HasGroup(group) || parentIndex < 0) return false;
  groups_.push_back({std::string(group), parentIndex, kFullScaleDb});
  return true;
}

bool AudioMixer::HasGroup(std::string_view group) const {
  return IndexOf(group) >= 0;
}

bool AudioMixer::ExposeVolume(std::string_view parameter, std::string_view group) {
  const int index = IndexOf(group);
  if (parameter.empty() || index < 0 || parameters_.contains(parameter)) return false;
  parameters_.emplace(std::string(parameter), index);
  return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = parameters_.find(parameter);
  if (it == parameters_.end() || !std::isfinite(value)) return false;
  groups_[static_cast<std::size_t>(it->second)].volumeDb = value;
  AudioBackend::Current().RefreshVolumes();
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = parameters_.find(parameter);
  // On failure `value` keeps what the caller put in it.
  if (it == parameters_.end()) return false;
  value = groups_[static_cast<std::size_t>(it->second)].volumeDb;
  return true;
}

float AudioMixer::Gain(std::string_view group) const {
  int index = IndexOf(group);
  if (index < 0) index = 0;
  float gain = 1.0f;
  // Parents always come before their children, so the walk ends at the master.
  for (; index >= 0; index = groups_[static_cast<std::size_t>(index)].parent)
    gain *= DecibelsToGain(groups_[static_cast<std::size_t>(index)].volumeDb);
  return gain;
}

float AudioMixer::DecibelsToGain(float db) {
  if (std::isnan(db) || db <= kSilenceDb) return 0.0f;
  if (db >= kFullScaleDb) return 1.0f;
  return std::pow(10.0f, (db - kFullScaleDb) / 20.0f);
}

int AudioMixer::IndexOf(std::string_view group) const {
  for (std::size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == group) return static_cast<int>(i);
  return -1;
}

}  // namespace hr
