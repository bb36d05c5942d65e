// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"
#include "ui/GameAudioMixer.h"

namespace screens_test {

// A fresh install: empty preferences, a silent backend that records what is played, the game
// mixer, and an engine. Everything process-wide is put back afterwards.
class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() {
    previousPrefs = hr::Preferences::Bind(prefs);
    hr::AudioBackend::Use(backend);
    hr::MasterVolume::setVolume(1.0f);
  }
  ~ScreensTest() override {
    hr::Time::setScale(1.0f);
    hr::AudioBackend::Use(nullptr);
    hr::Preferences::Bind(previousPrefs);
  }

  static std::shared_ptr<hr::AudioClip> Clip(std::string name, float seconds = 0.1f) {
    auto clip = std::make_shared<hr::AudioClip>();
    clip->name = std::move(name);
    clip->frequency = 22050;
    clip->samples.assign(static_cast<std::size_t>(seconds * 22050.0f), 0);
    return clip;
  }

  const std::deque<hr::NullAudioBackend::Played>& played() const { return backend->played(); }

  std::shared_ptr<hr::MemoryPrefsStore> prefs = std::make_shared<hr::MemoryPrefsStore>();
  std::shared_ptr<hr::PrefsStore> previousPrefs;
  std::shared_ptr<hr::NullAudioBackend> backend = std::make_shared<hr::NullAudioBackend>();
  std::shared_ptr<hr::AudioMixer> mixer = GameAudioMixer::Create();
  hr::Engine engine;
};

}  // namespace screens_test
