// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

// A mixer asset: a tree of groups under "Master", each with a volume in decibels. A sound
// routed to a group is heard at its own volume times the gain of the group and of every group
// above it. The content exposes a group's volume as a named float parameter, which is the
// only way the game changes it.
//
// Decibels to gain: +20 dB is full scale (gain 1), and every 20 dB below it is a tenth of the
// amplitude, gain = 10^((dB - 20) / 20); at or below -80 dB a group is silent. Values above
// +20 dB play at gain 1, so no setting can push a mix past full scale. The game's defaults
// (+20 dB on a group and on the master) therefore play every sound exactly as recorded.
class AudioMixer final {
 public:
  static constexpr float kSilenceDb = -80.0f;   // at or below: silent
  static constexpr float kFullScaleDb = 20.0f;  // gain 1; louder settings play at gain 1 too
  static constexpr std::string_view kMasterGroup = "Master";

  // A mixer with its master group at full scale.
  explicit AudioMixer(std::string name = {});
  const std::string& name() const { return name_; }

  // --- Content: the groups and their exposed volumes ---
  // Adds a group at full scale under `parent`; false, and nothing changes, for an empty or taken
  // name or an unknown parent.
  bool AddGroup(std::string_view group, std::string_view parent = kMasterGroup);
  bool HasGroup(std::string_view group) const;
  // Exposes the group's volume as `parameter`; false for an unknown group or a taken name.
  bool ExposeVolume(std::string_view parameter, std::string_view group);

  // --- The game: exposed parameters, in dB ---
  // False, and nothing changes, for a parameter that is not exposed or a value that is not
  // finite. Tells the audio backend, so that sounds already playing follow at once.
  bool SetFloat(std::string_view parameter, float value);
  bool GetFloat(std::string_view parameter, float& value) const;

  // The linear gain, 0..1, of a group and every group above it. A group the mixer does not
  // have plays through the master.
  float Gain(std::string_view group) const;

  static float DecibelsToGain(float db);

 private:
  struct Group {
    std::string name;
    int parent = -1;  // index into groups_; -1 for the master
    float volumeDb = kFullScaleDb;
  };

  int IndexOf(std::string_view group) const;

  std::string name_;
  std::vector<Group> groups_;                           // the master first
  std::map<std::string, int, std::less<>> parameters_;  // exposed name -> group index
};

}  // namespace hr
