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

// The background music: one clip looping on the mixer's music group from the first frame on, so
// the settings window's music switch and master slider govern it. Kept across scene changes; a
// second player removes itself, so the music never plays twice. It waits for the first frame
// because the sound device opens only once the window has, after the scene is made: a loop
// started before that would play on the silent backend and never be heard.
class MusicPlayer final : public hr::Behaviour<MusicPlayer> {
 public:
  static constexpr std::string_view kDefaultClip = "Sound/Music/Background";
  // The track peaks at half scale; at 0.7 a click and the run's effects over it stay clear of
  // full scale in all but the rarest stacks.
  static constexpr float kVolume = 0.7f;

  static inline hr::Ref<MusicPlayer> Instance;

  std::shared_ptr<hr::AudioMixer> mixer;  // none: the music bypasses the settings
  std::shared_ptr<hr::AudioClip> clip;    // none: kDefaultClip is loaded at creation
  hr::Ref<hr::SoundSource> soundSource;   // none: a source is added to this object

  // Starts the loop from the beginning (again, if it was playing).
  void Play();
  void Stop();
  bool isPlaying() const;

  void OnCreate() override;      // registers and prepares the source
  void OnFirstFrame() override;  // starts the music
  void VisitRefs(const hr::RefVisitor& visit) override;
};
