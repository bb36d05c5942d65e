// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace hr {
class AudioMixer;
class SceneObject;
}  // namespace hr
class SettingWindow;

namespace app {

class UiKit;

// The settings window over a dimmed backdrop: the music and effects switches, the master
// volume (a bar between a step down and a step up, for pointers that only click), in a browser
// the line that says when it may clear the save, and the close button. The window starts
// active, so that its creation hook restores the mixer from the stored settings and then hides
// it.
class SettingsBuilder final {
 public:
  static constexpr float kVolumeStep = 10.0f;  // slider units a step button moves

  explicit SettingsBuilder(UiKit& kit) : kit_(kit) {}

  SettingWindow& Build(hr::SceneObject& canvas, std::shared_ptr<hr::AudioMixer> mixer);

 private:
  void BuildSwitch(hr::SceneObject& panel, SettingWindow& window, bool music, float row);
  void BuildVolume(hr::SceneObject& panel, SettingWindow& window, float row);
  // "This browser may clear your progress ...", shown when the browser would not promise.
  void BuildKeepingLine(hr::SceneObject& canvas, hr::SceneObject& panel);

  UiKit& kit_;
};

}  // namespace app
