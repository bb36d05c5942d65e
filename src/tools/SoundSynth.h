// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

// Synthesises the game's UI sounds and its music as 16-bit mono clips, the same samples on
// every run (noise comes from a fixed-seed generator).
class SoundSynth final {
 public:
  static constexpr int kFrequency = 22050;  // sample frames per second

  SoundSynth() = delete;

  // A short, dry tick for every button.
  static std::shared_ptr<hr::AudioClip> Click();
  // A thump and a rising chime: a chest opening.
  static std::shared_ptr<hr::AudioClip> OpenBox();
  // Four bars of a light pop loop that joins its own start seamlessly.
  static std::shared_ptr<hr::AudioClip> Music();
};
