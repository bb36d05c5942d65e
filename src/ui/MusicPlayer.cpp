// SPDX-License-Identifier: MIT
#include "ui/MusicPlayer.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Assets.h"
#include "ui/GameAudioMixer.h"

// Creation makes sure there is a clip and a sound source, and the first frame starts the loop.
// Play hands the source its clip, loop flag, volume and mixer group anew each time, so a clip or
// mixer changed in between is heard from the next Play on.
void MusicPlayer::Play() {
  hr::SoundSource* source = soundSource.get();
  if (!source) return;
  source->clip = clip;
  source->loop = true;
  source->volume = kVolume;
  GameAudioMixer::Route(*source, mixer, GameAudioMixer::kMusicGroup);
  source->Play();
}

void MusicPlayer::Stop() {
  if (hr::SoundSource* source = soundSource.get()) source->Stop();
}

bool MusicPlayer::isPlaying() const {
  const hr::SoundSource* source = soundSource.get();
  return source && source->isPlaying();
}

void MusicPlayer::OnCreate() {
  // DestroyNow takes the whole object, not just this component, while Instance goes on pointing to
  // the first player.
  if (Instance && Instance.get() != this) {
    engine().DestroyNow(sceneObject());
    return;  // this component is gone with its object
  }
  Instance = *this;
  engine().KeepAcrossScenes(sceneObject());
  if (!clip) clip = hr::Assets::Load<hr::AudioClip>(kDefaultClip);
  if (!soundSource) soundSource = sceneObject().Add<hr::SoundSource>();
}

void MusicPlayer::OnFirstFrame() {
  Play();
}

void MusicPlayer::VisitRefs(const hr::RefVisitor& visit) {
  visit(soundSource);
}
