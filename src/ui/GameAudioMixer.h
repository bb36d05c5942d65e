// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>

namespace hr {
class AudioMixer;
class SoundSource;
}  // namespace hr

// The game's mixer asset: music and effects under the master, their volumes exposed under the
// names the settings window sets, every group starting at +20 dB (full scale).
class GameAudioMixer final {
 public:
  static constexpr std::string_view kMusicGroup = "Music";
  static constexpr std::string_view kEffectsGroup = "Effects";
  static constexpr std::string_view kMusicVolume = "Background";
  static constexpr std::string_view kEffectsVolume = "EffectSound";
  static constexpr std::string_view kMasterVolume = "MasterSound";

  GameAudioMixer() = delete;

  static std::shared_ptr<hr::AudioMixer> Create();
  // Sends what the source plays through a group of the mixer.
  static void Route(hr::SoundSource& source, std::shared_ptr<hr::AudioMixer> mixer,
                    std::string_view group);
};
