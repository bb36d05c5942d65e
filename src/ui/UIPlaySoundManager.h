// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/SoundSource.h"
#include "platform/engine/Component.h"

namespace hr {
class AudioMixer;
struct AudioClip;
}  // namespace hr

// The one player of short UI sounds for the whole game (clicks, the chest opening, coin
// pickups): a single audio source that survives scene changes.
class UIPlaySoundManager final : public hr::Behaviour<UIPlaySoundManager> {
 public:
  // A sound this quiet or quieter is not played at all.
  static constexpr float kSilentVolume = 0.01f;
  static constexpr int kPriority = 50;  // above the default 128, so that music never drowns it

  static inline hr::Ref<UIPlaySoundManager> Instance;

  hr::Ref<hr::SoundSource> soundSource;
  std::shared_ptr<hr::AudioMixer> audioMixer;  // kept for the scene; the player never reads it

  // A one-shot at `volume` (0..1) and `pitch`, if the volume is above kSilentVolume.
  void PlaySound(const std::shared_ptr<hr::AudioClip>& clip, float volume, float pitch);
  // The same with the clip at a resource path; a path that is no sound plays nothing.
  void PlaySound(std::string_view path, float volume, float pitch);

  void OnCreate() override;  // the first player registers and is kept; a later one removes itself
  void VisitRefs(const hr::RefVisitor& visit) override;
};
