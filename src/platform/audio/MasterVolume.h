// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// The global listener volume, 0..1, as the sound switch sets it. It scales every sound,
// those already playing included.
class MasterVolume final {
 public:
  MasterVolume() = delete;

  static float volume();
  // Clamped to 0..1; a NaN leaves the volume as it was. The current backend is told.
  static void setVolume(float volume);
};

}  // namespace hr
