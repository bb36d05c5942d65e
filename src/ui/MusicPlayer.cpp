// SPDX-License-Identifier: MIT
#include "ui/MusicPlayer.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Resources.h"
#include "ui/GameAudioMixer.h"

// Loops one clip through an audio source held by a single player object. Awake settles which
// player survives and fills in a missing clip and source, then Start calls Play. Play writes every
// setting to the source again before starting it, so changed fields take effect at the next Play.
void MusicPlayer::Play() {
  hr::AudioSource* source = audioSource.get();
  if (!source) return;
  source->clip = clip;
  source->loop = true;
  source->volume = kVolume;
  GameAudioMixer::Route(*source, mixer, GameAudioMixer::kMusicGroup);
  source->Play();
}

void MusicPlayer::Stop() {
  if (hr::AudioSource* source = audioSource.get()) source->Stop();
}

bool MusicPlayer::isPlaying() const {
  const hr::AudioSource* source = audioSource.get();
  return source && source->isPlaying();
}

void MusicPlayer::Awake() {
  if (Instance && Instance.get() != this) {
    engine().DestroyImmediate(gameObject());
    return;  // this component is gone with its object
  }
  Instance = *this;
  engine().DontDestroyOnLoad(gameObject());
  // Values set beforehand win; the defaults fill only what is empty.
  if (!clip) clip = hr::Resources::Load<hr::AudioClip>(kDefaultClip);
  if (!audioSource) audioSource = gameObject().AddComponent<hr::AudioSource>();
}

void MusicPlayer::Start() {
  Play();
}

void MusicPlayer::VisitRefs(const hr::RefVisitor& visit) {
  visit(audioSource);
}
