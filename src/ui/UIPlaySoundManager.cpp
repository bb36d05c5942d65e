// SPDX-License-Identifier: MIT
#include "ui/UIPlaySoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Resources.h"

// Plays one-shot sounds through a single audio source, on an object that outlives scene loads. The
// path overload loads its clip and hands it to the clip overload, which makes the checks.
void UIPlaySoundManager::PlaySound(const std::shared_ptr<hr::AudioClip>& clip, float volume,
                                   float pitch) {
  hr::AudioSource* source = audioSource.get();
  // Written as "not greater" so that a NaN volume is turned away too.
  if (!(volume > kSilentVolume) || !clip || !source) return;
  source->priority = kPriority;
  source->pitch = pitch;
  source->PlayOneShot(clip, volume);
}

void UIPlaySoundManager::PlaySound(std::string_view path, float volume, float pitch) {
  if (auto clip = hr::Resources::Load<hr::AudioClip>(path)) PlaySound(clip, volume, pitch);
}

void UIPlaySoundManager::Awake() {
  // The first manager stays registered; a later one removes its own object.
  if (Instance && Instance.get() != this) {
    engine().DestroyImmediate(gameObject());
    return;  // this component is gone with its object
  }
  Instance = *this;
  engine().DontDestroyOnLoad(gameObject());
}

void UIPlaySoundManager::VisitRefs(const hr::RefVisitor& visit) {
  visit(audioSource);
}
