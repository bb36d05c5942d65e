// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Slider.h"

namespace hr {
class AudioMixer;
}

// The settings window: a music switch, an effects switch and the master volume slider. It sets
// the mixer's exposed volumes, keeps the settings under keys of its own (apart from the home
// screen's sound toggle, which works on the listener volume) and pauses the game while open.
class SettingWindow final : public hr::Behaviour<SettingWindow> {
 public:
  static constexpr float kOnDb = 20.0f;    // a group that is switched on
  static constexpr float kOffDb = -80.0f;  // a group that is switched off: silent
  // The master level in dB is the slider's value plus this offset.
  static constexpr float kSliderOffsetDb = -80.0f;
  // The slider's range, which the scene gives it: 0 is silence, 100 is +20 dB.
  static constexpr float kSliderMin = 0.0f;
  static constexpr float kSliderMax = 100.0f;
  static constexpr float kDefaultMaster = 100.0f;  // slider position on a fresh install
  static constexpr const char* kMusicKey = "MusicOn";
  static constexpr const char* kEffectKey = "EffectOn";
  static constexpr const char* kMasterKey = "Master";

  hr::Ref<hr::SceneObject> MusicOn;
  hr::Ref<hr::SceneObject> MusicOff;
  hr::Ref<hr::SceneObject> EffectOn;
  hr::Ref<hr::SceneObject> EffectOff;
  hr::Ref<hr::Slider> slider;
  std::shared_ptr<hr::AudioMixer> mixer;

  void SetMusicOn(bool isOn);
  void SetEffectOn(bool isOn);
  // The master level and its stored position, both from the slider.
  void SetVolume();
  // Opens (pausing the game and holding the runner back) or closes the window.
  void SetWindowEnabled(bool isOn);

  void OnCreate() override;  // writes the stored settings back to the mixer, then hides the window
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  bool openOnCreation_ = false;  // opened before it was ever active: stays open when it wakes
};
