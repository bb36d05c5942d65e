// SPDX-License-Identifier: MIT
#include "ui/RunSoundEffects.h"

#include <cmath>
#include <utility>

#include "gameplay/RunSignals.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Time.h"
#include "platform/storage/Assets.h"
#include "ui/UIPlaySoundManager.h"

// Turns the run's signals into one-shot sounds: creation fills the empty clip slots and connects a
// handler to each signal, and the handlers go through Play, which drops the sound when there is no
// UI player. Coins take a longer way, through a time gap and a small change of pitch. The start of
// a run resets the coin state, so it has to come before that run's coins and its end.
void RunSoundEffects::OnCreate() {
  for (std::size_t i = 0; i < kEffectCount; ++i)
    if (!clips[i]) clips[i] = hr::Assets::Load<hr::AudioClip>(kSounds[i].path);

  listening_[0] = RunSignals::runStarted.Connect([this] {
    running_ = true;
    coinHeard_ = false;
    pitchState_ = kPitchSeed;
  });
  listening_[1] = RunSignals::pressed.Connect([this](WalkType, PressVerdict verdict) {
    switch (verdict) {
      case PressVerdict::CorrectSwitch:
      case PressVerdict::FreeSwitch:
        Play(Effect::Press);
        break;
      case PressVerdict::WrongWhileOwed:
      case PressVerdict::WrongWhileLocked:
        Play(Effect::Wrong);
        break;
      case PressVerdict::NotRunning:
      case PressVerdict::IgnoredDangerMode:
      case PressVerdict::Ignored:
        break;  // the button's own click says enough
    }
  });
  // Over the press's tock, which the same press played just before.
  listening_[2] = RunSignals::perfectSwitch.Connect([this] { Play(Effect::Perfect); });
  listening_[3] = RunSignals::stopped.Connect([this](WalkType) { Play(Effect::Stop); });
  listening_[4] = RunSignals::coinPicked.Connect([this](int) { PickedCoin(); });
  listening_[5] = RunSignals::runEnded.Connect([this](bool won) {
    if (!std::exchange(running_, false)) return;  // one ending a run, however it is told
    Play(won ? Effect::Win : Effect::Lose);
  });
}

void RunSoundEffects::OnDestroyed() {
  // The handlers capture this object, so none may stay connected after it is gone.
  for (hr::Connection& connection : listening_) connection.Disconnect();
}

void RunSoundEffects::Play(Effect effect, float pitch) {
  UIPlaySoundManager* player = UIPlaySoundManager::Instance.get();
  if (!player) return;
  const auto index = static_cast<std::size_t>(effect);
  player->PlaySound(clips[index], kSounds[index].volume, pitch);
}

void RunSoundEffects::PickedCoin() {
  const double now = hr::Time::time();
  // A skipped coin leaves lastCoin_ alone, so coins 0.04 s apart ping at every second one instead
  // of falling silent after the first.
  if (coinHeard_ && now - lastCoin_ < kCoinGap) return;
  coinHeard_ = true;
  lastCoin_ = now;
  Play(Effect::Coin, NextCoinPitch());
}

float RunSoundEffects::NextCoinPitch() {
  // The unsigned product wraps at 32 bits by design. The top 24 bits, which a float holds exactly,
  // give a unit below 1: 0.75 becomes an offset of 0.02 and a pitch of 1.02.
  pitchState_ = pitchState_ * 1664525u + 1013904223u;
  const float unit = static_cast<float>(pitchState_ >> 8) / static_cast<float>(1u << 24);  // 0..1
  // To the hundredth, as finely as the sound device tells pitches apart.
  return 1.0f + std::round(kCoinPitchSpread * (2.0f * unit - 1.0f) * 100.0f) / 100.0f;
}
