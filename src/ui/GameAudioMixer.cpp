// SPDX-License-Identifier: MIT
#include "ui/GameAudioMixer.h"

#include <cassert>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSource.h"

// Builds the mixer and connects sound sources to its groups. Groups are added before the volume
// names that refer to them, and the first refusal stops the chain.
std::shared_ptr<hr::AudioMixer> GameAudioMixer::Create() {
  auto mixer = std::make_shared<hr::AudioMixer>("Game");
  // The calls stay outside the assert, because NDEBUG would remove them with it.
  [[maybe_unused]] const bool built =
      mixer->AddGroup(kMusicGroup) && mixer->AddGroup(kEffectsGroup) &&
      mixer->ExposeVolume(kMusicVolume, kMusicGroup) &&
      mixer->ExposeVolume(kEffectsVolume, kEffectsGroup) &&
      mixer->ExposeVolume(kMasterVolume, hr::AudioMixer::kMasterGroup);
  assert(built && "the game mixer's groups and names are fixed");
  return mixer;
}

void GameAudioMixer::Route(hr::SoundSource& source, std::shared_ptr<hr::AudioMixer> mixer,
                           std::string_view group) {
  source.outputMixer = std::move(mixer);
  source.mixerGroup = std::string(group);
}
