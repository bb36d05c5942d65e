// SPDX-License-Identifier: MIT
#include "ui/UIPlaySoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Assets.h"

// Plays short sounds through one shared source. The path overload only loads the clip and hands it
// to the other, which makes the checks, while OnCreate() settles which component stays as
// Instance.
void UIPlaySoundManager::PlaySound(const std::shared_ptr<hr::AudioClip>& clip, float volume,
                                   float pitch) {
  hr::SoundSource* source = soundSource.get();
  // The comparison is negated so that a NaN volume is refused as well.
  if (!(volume > kSilentVolume) || !clip || !source) return;
  source->priority = kPriority;
  source->pitch = pitch;
  source->PlayOnce(clip, volume);
}

void UIPlaySoundManager::PlaySound(std::string_view path, float volume, float pitch) {
  if (auto clip = hr::Assets::Load<hr::AudioClip>(path)) PlaySound(clip, volume, pitch);
}

void UIPlaySoundManager::OnCreate() {
  if (Instance && Instance.get() != this) {
    engine().DestroyNow(sceneObject());
    return;  // this component is gone with its object
  }
  Instance = *this;
  engine().KeepAcrossScenes(sceneObject());
}

void UIPlaySoundManager::VisitRefs(const hr::RefVisitor& visit) {
  visit(soundSource);
}
