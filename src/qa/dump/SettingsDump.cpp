// SPDX-License-Identifier: MIT
// The dump's "settings" section: the settings window, the mixer volumes it sets, and whether
// the game stands paused (the listener volume of the sound toggle is in "audio").
#include "qa/DumpSections.h"

#include <string_view>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "ui/GameAudioMixer.h"
#include "ui/SettingWindow.h"

namespace qa::dump {
namespace {

Json MixerOf(const hr::AudioMixer* mixer) {
  Json parameters = Json::object();
  if (!mixer) return parameters;
  for (const std::string_view name : {GameAudioMixer::kMusicVolume, GameAudioMixer::kEffectsVolume,
                                      GameAudioMixer::kMasterVolume}) {
    float db = 0.0f;
    parameters[std::string(name)] = mixer->GetFloat(name, db) ? Json(Num(db)) : Json(nullptr);
  }
  return parameters;
}

}  // namespace

Json Settings(SessionView& session) {
  const SettingWindow* window = session.settings();
  return {{"open", window ? Json(window->sceneObject().activeFlag()) : Json(nullptr)},
          {"mixer", MixerOf(window ? window->mixer.get() : nullptr)},
          {"timeScale", Num(hr::Time::scale())}};
}

}  // namespace qa::dump
