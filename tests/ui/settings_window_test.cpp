// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "ScreensFixture.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "ui/SettingWindow.h"

namespace screens_test {
namespace {

// The window as the scene holds it: four switch images and the slider under the window.
class SettingWindowTest : public ScreensTest {
 protected:
  // The instance is static and outlives the fixture. Left set, it would carry the controller of
  // this test's engine into the next test.
  ~SettingWindowTest() override { TestControl::Instance.Reset(); }

  // Builds the window inactive, wires it and activates it, as the scene builder does; a
  // restart of the game is a new window on a new mixer asset over the same preferences.
  SettingWindow& Start(bool activate = true) {
    // A reference returned by an earlier Start is dead after this line, so a test has to take the
    // new one. The preferences are not touched, which is what lets the next window find what the
    // last one stored.
    if (window) engine.DestroyNow(window->sceneObject());
    mixer = GameAudioMixer::Create();
    hr::SceneObject& root = engine.CreateSceneObject("SettingWindow");
    root.SetActive(false);
    root.transform().setLocalScale(glm::vec3(0.0f));  // as a closing animation leaves it
    window = &root.Add<SettingWindow>();
    window->MusicOn = engine.CreateSceneObject("MusicOn", &root.transform());
    window->MusicOff = engine.CreateSceneObject("MusicOff", &root.transform());
    window->EffectOn = engine.CreateSceneObject("EffectOn", &root.transform());
    window->EffectOff = engine.CreateSceneObject("EffectOff", &root.transform());
    hr::SceneObject& bar = engine.CreateSceneObject("Slider", &root.transform());
    slider = &bar.Add<hr::Slider>();
    slider->minValue = SettingWindow::kSliderMin;
    slider->maxValue = SettingWindow::kSliderMax;
    // SetVolume takes no argument, so the new value is dropped here. The lambda reads the
    // fixture's window pointer when the slider moves, so it reaches the window built last.
    slider->valueChanged.Connect(*window, [this](float) { window->SetVolume(); });
    window->slider = *slider;
    window->mixer = mixer;
    // Without this step the window stays asleep with everything wired, which is the starting point
    // for opening a window that was never active.
    if (activate) root.SetActive(true);
    return *window;
  }

  // Reads one exposed mixer parameter in decibels. The check is an EXPECT because gtest's fatal
  // assertions need a function that returns void; after an unknown name the test goes on with
  // whatever value holds.
  float Db(std::string_view parameter) const {
    float value = 0.0f;
    EXPECT_TRUE(mixer->GetFloat(parameter, value)) << parameter;
    return value;
  }
  bool Shown(const hr::Ref<hr::SceneObject>& object) const { return object->activeFlag(); }

  // A runner that the level controller holds, both asleep: the window only reads the field.
  SimpleRunnerControl& RegisterRunner() {
    hr::SceneObject& level = engine.CreateSceneObject("Level");
    level.SetActive(false);
    auto& control = level.Add<TestControl>();
    auto& runner =
        engine.CreateSceneObject("Runner", &level.transform()).Add<SimpleRunnerControl>();
    control.Runner = runner;
    // Assigned by hand while the level is asleep. The instance leads to the controller, and its
    // Runner field to the runner the window holds back.
    TestControl::Instance = control;
    return runner;
  }

  SettingWindow* window = nullptr;
  hr::Slider* slider = nullptr;
};

// With no keys stored, both switches come up on and the slider at 100. The volume in decibels is
// the slider value minus 80, so 100 gives 20 dB, and the mixer counts 20 dB as a gain of 1.
TEST_F(SettingWindowTest, AFreshInstallPlaysEverythingAtFullVolumeAndStoresIt) {
  SettingWindow& w = Start();
  EXPECT_TRUE(Shown(w.MusicOn));
  EXPECT_FALSE(Shown(w.MusicOff));
  EXPECT_TRUE(Shown(w.EffectOn));
  EXPECT_FALSE(Shown(w.EffectOff));
  EXPECT_FLOAT_EQ(Db("Background"), 20.0f);
  EXPECT_FLOAT_EQ(Db("EffectSound"), 20.0f);
  EXPECT_FLOAT_EQ(slider->value(), 100.0f);
  EXPECT_FLOAT_EQ(Db("MasterSound"), 20.0f);
  EXPECT_FLOAT_EQ(mixer->Gain("Music"), 1.0f);
  EXPECT_FLOAT_EQ(mixer->Gain("Effects"), 1.0f);
  // Asks the store whether the keys exist, since a getter alone could not tell a stored value from
  // a default. Waking the window must already have written them, with no switch touched.
  ASSERT_TRUE(prefs->HasKey("MusicOn") && prefs->HasKey("EffectOn") && prefs->HasKey("Master"));
  EXPECT_EQ(hr::Preferences::GetInt("MusicOn"), 1);
  EXPECT_EQ(hr::Preferences::GetInt("EffectOn"), 1);
  EXPECT_FLOAT_EQ(hr::Preferences::GetFloat("Master"), 100.0f);
  // Start activated the window, so it has hidden itself while waking. Its scale is back at one as
  // well, or a later opening would show a window of size zero.
  EXPECT_FALSE(w.sceneObject().activeFlag()) << "the window starts hidden";
  EXPECT_EQ(w.transform().localScale(), glm::vec3(1.0f));
}

// One change made in a first window, and the state expected in the windows that follow it.
// masterDb is sliderValue minus 80: 30 gives -50 and 0 gives -80.
struct RestartCase {
  const char* what;
  std::function<void(SettingWindow&, hr::Slider&)> change;
  bool music, effects;
  float sliderValue, masterDb;
};

// Each case empties the preferences, changes one window and then builds two more without touching
// a setting. The second restart catches a restore that reads correctly but writes back something
// else. A switch that is off puts its parameter at -80 dB, one that is on at 20 dB.
TEST_F(SettingWindowTest, EachSettingComesBackFromItsOwnKeyOnEveryRestart) {
  const RestartCase cases[] = {
      {"effects off", [](SettingWindow& w, hr::Slider&) { w.SetEffectOn(false); }, true, false,
       100.0f, 20.0f},
      {"music off", [](SettingWindow& w, hr::Slider&) { w.SetMusicOn(false); }, false, true, 100.0f,
       20.0f},
      {"both off, then music back on",
       [](SettingWindow& w, hr::Slider&) {
         // Music ends on and effects off, so a shared key or a switch that drags the other along
         // would show after the restart.
         w.SetEffectOn(false);
         w.SetMusicOn(false);
         w.SetMusicOn(true);
       },
       true, false, 100.0f, 20.0f},
      {"slider at 30", [](SettingWindow&, hr::Slider& s) { s.setValue(30.0f); }, true, true, 30.0f,
       -50.0f},
      {"slider at 0", [](SettingWindow&, hr::Slider& s) { s.setValue(0.0f); }, true, true, 0.0f,
       -80.0f},
  };
  for (const RestartCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before Start, because a window reads its settings as it wakes and would
    // otherwise pick up those of the previous case.
    prefs->DeleteAll();
    SettingWindow& first = Start();
    c.change(first, *slider);
    for (int restart = 1; restart <= 2; ++restart) {
      SCOPED_TRACE(restart);
      SettingWindow& w = Start();
      EXPECT_EQ(Shown(w.MusicOn), c.music);
      EXPECT_EQ(Shown(w.MusicOff), !c.music);
      EXPECT_EQ(Shown(w.EffectOn), c.effects);
      EXPECT_EQ(Shown(w.EffectOff), !c.effects);
      EXPECT_FLOAT_EQ(Db("Background"), c.music ? 20.0f : -80.0f);
      EXPECT_FLOAT_EQ(Db("EffectSound"), c.effects ? 20.0f : -80.0f);
      EXPECT_FLOAT_EQ(slider->value(), c.sliderValue);
      EXPECT_FLOAT_EQ(Db("MasterSound"), c.masterDb);
      // The default of -1 is neither of the two stored values, so a missing key cannot pass for a
      // switch that is off.
      EXPECT_EQ(hr::Preferences::GetInt("MusicOn", -1), c.music ? 1 : 0);
      EXPECT_EQ(hr::Preferences::GetInt("EffectOn", -1), c.effects ? 1 : 0);
      EXPECT_FLOAT_EQ(hr::Preferences::GetFloat("Master", -1.0f), c.sliderValue);
    }
  }
}

// The sign decides, not the exact number: 7 is restored as on and -3 as off. Both are then stored
// in normal form, as 1 and 0.
TEST_F(SettingWindowTest, AnyPositiveStoredSwitchCountsAsOn) {
  hr::Preferences::SetInt("MusicOn", 7);
  hr::Preferences::SetInt("EffectOn", -3);
  Start();
  EXPECT_FLOAT_EQ(Db("Background"), 20.0f);
  EXPECT_FLOAT_EQ(Db("EffectSound"), -80.0f);
  EXPECT_EQ(hr::Preferences::GetInt("MusicOn"), 1) << "written back as 1 or 0";
  EXPECT_EQ(hr::Preferences::GetInt("EffectOn"), 0);
}

TEST_F(SettingWindowTest, TheWindowKeepsItsKeysApartFromTheSoundToggle) {
  Start().SetMusicOn(false);
  EXPECT_FALSE(prefs->HasKey("IsOpenMusic"));
  EXPECT_FLOAT_EQ(hr::MasterVolume::volume(), 1.0f) << "the listener belongs to the toggle";
}

// Opening sets the time scale to 0 and clears the runner's isInGame, and closing sets them to 1
// and true. The earlier runner state is not remembered, which the last part checks by clearing the
// flag before opening.
TEST_F(SettingWindowTest, AnOpenWindowPausesTheGameAndHoldsTheRunnerBack) {
  SimpleRunnerControl& runner = RegisterRunner();
  SettingWindow& w = Start();
  w.SetWindowEnabled(true);
  EXPECT_TRUE(w.sceneObject().activeFlag());
  EXPECT_FALSE(runner.isInGame);
  EXPECT_FLOAT_EQ(hr::Time::scale(), 0.0f);
  const double before = hr::Time::time();
  engine.RunFrames(10);
  EXPECT_DOUBLE_EQ(hr::Time::time(), before) << "the game stands still";

  w.SetWindowEnabled(false);
  EXPECT_FALSE(w.sceneObject().activeFlag());
  EXPECT_TRUE(runner.isInGame);
  EXPECT_FLOAT_EQ(hr::Time::scale(), 1.0f);

  runner.isInGame = false;  // a runner that was held back before the window opened
  w.SetWindowEnabled(true);
  w.SetWindowEnabled(false);
  EXPECT_TRUE(runner.isInGame) << "closing lets the runner go whatever it was before";
}

// No runner is registered here, so the controller instance is empty and both opening and closing
// have to manage without it.
TEST_F(SettingWindowTest, OpeningWorksWithoutALevel) {
  SettingWindow& w = Start();
  w.SetWindowEnabled(true);
  EXPECT_FLOAT_EQ(hr::Time::scale(), 0.0f);
  w.SetWindowEnabled(false);
  EXPECT_FLOAT_EQ(hr::Time::scale(), 1.0f);
}

// Start(false) leaves the window's waking to the moment SetWindowEnabled activates it. A waking
// window normally hides itself, so here it must notice that it is being opened, or time would stop
// with nothing on screen to close.
TEST_F(SettingWindowTest, AWindowOpenedBeforeItWasEverActiveStaysOpen) {
  hr::Preferences::SetInt("EffectOn", 0);
  SettingWindow& w = Start(false);
  w.SetWindowEnabled(true);
  EXPECT_TRUE(w.sceneObject().activeFlag()) << "never a paused game behind a hidden window";
  EXPECT_FLOAT_EQ(hr::Time::scale(), 0.0f);
  EXPECT_FLOAT_EQ(Db("EffectSound"), -80.0f) << "its creation still restored the settings";
  w.SetWindowEnabled(false);
  EXPECT_FALSE(w.sceneObject().activeFlag());
}

// Built by hand because Start wires a slider and the switch images. The stored 42 would mean -38
// dB, but with no slider to carry it the master stays at 20 dB and the key keeps its value.
TEST_F(SettingWindowTest, WithoutASliderTheStoredVolumeIsLeftAlone) {
  hr::Preferences::SetFloat("Master", 42.0f);
  hr::SceneObject& root = engine.CreateSceneObject("Bare");
  root.SetActive(false);
  auto& bare = root.Add<SettingWindow>();
  bare.mixer = mixer;
  root.SetActive(true);
  EXPECT_FLOAT_EQ(hr::Preferences::GetFloat("Master"), 42.0f);
  EXPECT_FLOAT_EQ(Db("MasterSound"), 20.0f);
  EXPECT_FLOAT_EQ(Db("EffectSound"), 20.0f) << "the switches work without their images";
}

}  // namespace
}  // namespace screens_test
