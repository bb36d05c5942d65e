// SPDX-License-Identifier: MIT
#include "ui/SettingWindow.h"

#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Time.h"
#include "platform/storage/Preferences.h"
#include "ui/GameAudioMixer.h"

namespace {

// Applies each setting in up to three places at once: the on and off objects, the mixer and the
// stored preferences. Creation reads the stored values back through the same setters, so the mixer
// and the window agree from the start. Opening the window stops the time scale and takes the
// runner out of play; closing it undoes both.
constexpr float kPausedTimeScale = 0.0f;
constexpr float kRunningTimeScale = 1.0f;

void SetMixer(const std::shared_ptr<hr::AudioMixer>& mixer, std::string_view parameter, float db) {
  // Without a mixer the switches still change and are still stored.
  if (mixer) mixer->SetFloat(parameter, db);
}

}  // namespace

void SettingWindow::SetMusicOn(bool isOn) {
  hr::SetActive(MusicOn, isOn);
  hr::SetActive(MusicOff, !isOn);
  SetMixer(mixer, GameAudioMixer::kMusicVolume, isOn ? kOnDb : kOffDb);
  hr::Preferences::SetInt(kMusicKey, isOn ? 1 : 0);
}

void SettingWindow::SetEffectOn(bool isOn) {
  hr::SetActive(EffectOn, isOn);
  hr::SetActive(EffectOff, !isOn);
  SetMixer(mixer, GameAudioMixer::kEffectsVolume, isOn ? kOnDb : kOffDb);
  hr::Preferences::SetInt(kEffectKey, isOn ? 1 : 0);
}

void SettingWindow::SetVolume() {
  const hr::Slider* volume = slider.get();
  if (!volume) return;  // without a slider there is no position to apply or keep
  // Slider 100 gives +20 dB, 80 gives 0 dB and 0 gives -80 dB.
  SetMixer(mixer, GameAudioMixer::kMasterVolume, volume->value() + kSliderOffsetDb);
  hr::Preferences::SetFloat(kMasterKey, volume->value());
}

void SettingWindow::SetWindowEnabled(bool isOn) {
  // Set before SetActive, which may run OnCreate at once, and that reads the flag.
  openOnCreation_ = isOn;
  sceneObject().SetActive(isOn);
  if (TestControl* control = TestControl::Instance.get())
    if (SimpleRunnerControl* runner = control->Runner.get()) runner->isInGame = !isOn;
  hr::Time::setScale(isOn ? kPausedTimeScale : kRunningTimeScale);
}

void SettingWindow::OnCreate() {
  SetMusicOn(hr::Preferences::GetInt(kMusicKey, 1) > 0);
  SetEffectOn(hr::Preferences::GetInt(kEffectKey, 1) > 0);
  // The stored position goes in before SetVolume, which saves whatever the slider holds and would
  // otherwise overwrite it.
  if (hr::Slider* volume = slider.get())
    volume->setValue(hr::Preferences::GetFloat(kMasterKey, kDefaultMaster));
  SetVolume();
  transform().setLocalScale(glm::vec3(1.0f));
  // Opening a window that was never active wakes it here; hiding it now would leave the game
  // paused behind a window nobody can see.
  if (!openOnCreation_) sceneObject().SetActive(false);
}

void SettingWindow::VisitRefs(const hr::RefVisitor& visit) {
  visit(MusicOn);
  visit(MusicOff);
  visit(EffectOn);
  visit(EffectOff);
  visit(slider);
}
