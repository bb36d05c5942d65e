// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

// Synthesises the game's UI sounds, the run's effects and its music as 16-bit mono clips, the
// same samples on every run (noise comes from a fixed-seed generator).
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

  // The run's effects, each short and unlike the others so that a player hears which it was
  // without looking.
  // A soft wooden tock: the runner took the right mode.
  static std::shared_ptr<hr::AudioClip> Press();
  // A bright two-note chime a fifth apart: a press inside the perfect window.
  static std::shared_ptr<hr::AudioClip> Perfect();
  // A dull, beating buzz: a button that was not the demanded one.
  static std::shared_ptr<hr::AudioClip> Wrong();
  // A low falling thud: the runner left a ready zone in the wrong mode and stopped.
  static std::shared_ptr<hr::AudioClip> Stop();
  // A bright bell ping with a little upward lift: a coin picked up.
  static std::shared_ptr<hr::AudioClip> Coin();
  // A short rising fanfare that lands on a held major chord: the level won.
  static std::shared_ptr<hr::AudioClip> Win();
  // A soft falling motif whose last note sags: the level lost.
  static std::shared_ptr<hr::AudioClip> Lose();
};
