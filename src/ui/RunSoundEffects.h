// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace hr {
struct AudioClip;
}

// The run's sound effects: hears the run's signals and plays a clip for each through the UI
// sound player, so that the effects switch, the master slider and the home screen's sound
// toggle govern them as they govern every click. It never touches the run itself.
class RunSoundEffects final : public hr::Behaviour<RunSoundEffects> {
 public:
  enum class Effect { Press, Perfect, Wrong, Stop, Coin, Win, Lose };
  static constexpr std::size_t kEffectCount = 7;

  struct Sound {
    std::string_view path;  // resource path of the clip
    float volume = 1.0f;    // the one-shot's volume, 0..1
  };
  // A press is heard at every section, so it stays below the rarer ones; the end of a run
  // comes once and may stand out.
  static constexpr std::array<Sound, kEffectCount> kSounds{{{"Sound/Run/Press", 0.4f},
                                                            {"Sound/Run/Perfect", 0.7f},
                                                            {"Sound/Run/Wrong", 0.55f},
                                                            {"Sound/Run/Stop", 0.75f},
                                                            {"Sound/Coin", 0.5f},
                                                            {"Sound/Run/Win", 0.9f},
                                                            {"Sound/Run/Lose", 0.85f}}};
  // Coins picked closer together than this (scaled seconds) ping once: two coins in one frame
  // would only sound louder, not like two.
  static constexpr double kCoinGap = 0.06;
  // Each ping is 1 ± this of its pitch, so a row of coins does not drone.
  static constexpr float kCoinPitchSpread = 0.04f;

  static constexpr Sound SoundOf(Effect effect) {
    return kSounds[static_cast<std::size_t>(effect)];
  }

  // The clip of each effect, by Effect; empty ones are loaded from kSounds at creation.
  std::array<std::shared_ptr<hr::AudioClip>, kEffectCount> clips;

  RunSoundEffects() = default;
  // A copy listens for itself once it wakes.
  RunSoundEffects(const RunSoundEffects& other) : Behaviour(other), clips(other.clips) {}

  void OnCreate() override;  // loads the missing clips and starts listening
  void OnDestroyed() override;

 private:
  static constexpr std::uint32_t kPitchSeed = 0xc017c0u;

  void Play(Effect effect, float pitch = 1.0f);
  void PickedCoin();
  // The next pitch of the coin's own generator: the same row of pitches in every run.
  float NextCoinPitch();

  std::array<hr::Connection, 6> listening_;
  bool running_ = false;
  double lastCoin_ = 0.0;
  bool coinHeard_ = false;  // a coin pinged in this run
  std::uint32_t pitchState_ = kPitchSeed;
};
