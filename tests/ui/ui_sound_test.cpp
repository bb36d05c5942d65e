// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "ScreensFixture.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "platform/storage/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "support/TempDir.h"
#include "ui/MusicPlayer.h"
#include "ui/SettingWindow.h"
#include "ui/UGUIPlaySound.h"
#include "ui/UIPlaySoundManager.h"

namespace screens_test {
namespace {

// The UI sound player on the effects group, as the scene holds it.
class UiSoundTest : public ScreensTest {
 protected:
  // Wires the source and the mixer before the object wakes. If another player already exists, the
  // new one destroys itself during the activation, so the returned reference is dead and must not
  // be used.
  UIPlaySoundManager& MakePlayer(const std::string& name = "UIPlaySoundManager") {
    hr::SceneObject& object = engine.CreateSceneObject(name);
    object.SetActive(false);
    auto& player = object.Add<UIPlaySoundManager>();
    auto& source = object.Add<hr::SoundSource>();
    GameAudioMixer::Route(source, mixer, GameAudioMixer::kEffectsGroup);
    player.soundSource = source;
    player.audioMixer = mixer;
    object.SetActive(true);
    return player;
  }

  std::shared_ptr<hr::AudioClip> click = Clip("Click");
};

// The limit is strict: 0.01 is silent and 0.011 is heard. NAN has to be silent too, which a test
// for greater than gives, since a comparison with NAN is false; a test for too small a volume
// would let it through.
TEST_F(UiSoundTest, OnlyAVolumeAboveOneHundredthIsPlayed) {
  UIPlaySoundManager& player = MakePlayer();
  const struct {
    float volume;
    bool plays;
  } rows[] = {{0.01f, false}, {0.011f, true}, {0.0f, false},
              {-1.0f, false}, {NAN, false},   {1.0f, true}};
  for (const auto& row : rows) {
    // Empties the record of played sounds, so that the count below belongs to this row alone.
    backend->Clear();
    player.PlaySound(click, row.volume, 1.25f);
    ASSERT_EQ(played().size(), row.plays ? 1u : 0u) << row.volume;
    if (!row.plays) continue;
    EXPECT_EQ(played()[0].clip, "Click");
    EXPECT_FLOAT_EQ(played()[0].volume, row.volume);
    EXPECT_FLOAT_EQ(played()[0].pitch, 1.25f);
    EXPECT_EQ(played()[0].priority, UIPlaySoundManager::kPriority);
  }
  backend->Clear();
  // The typed null pointer picks the overload that takes a clip, as PlaySound also accepts a path.
  player.PlaySound(std::shared_ptr<hr::AudioClip>(), 1.0f, 1.0f);
  EXPECT_TRUE(played().empty()) << "no clip, no sound";
}

// Of the five calls only the first may be heard. The others name a missing file, a file that is
// not a sound and a path that leads out of the asset root, and the last has a good path at a
// volume on the silent limit.
TEST_F(UiSoundTest, APathPlaysOnlyWhenItNamesASound) {
  const hr::test::TempDir folder("hr-ui-sound");
  std::filesystem::create_directories(folder.path() / "Sound" / "UI");
  // A real sound file is made from the test clip. Once loaded it is called Open Box after its
  // file, so the name checked at the end also proves that it came from the disk.
  const std::vector<std::uint8_t> wav = click->EncodeWav();
  std::ofstream(folder.path() / "Sound/UI/Open Box.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  std::ofstream(folder.path() / "Sound/UI/Broken.wav") << "not a sound";
  const std::filesystem::path previousRoot = hr::Assets::Root();
  hr::Assets::SetRoot(folder.path());
  hr::LogCapture quiet;

  UIPlaySoundManager& player = MakePlayer();
  player.PlaySound("Sound/UI/Open Box", 1.0f, 1.0f);
  player.PlaySound("Sound/UI/Missing", 1.0f, 1.0f);
  player.PlaySound("Sound/UI/Broken", 1.0f, 1.0f);
  player.PlaySound("../outside", 1.0f, 1.0f);
  player.PlaySound("Sound/UI/Open Box", 0.01f, 1.0f);
  // The root is shared by the whole process and is put back before the ASSERT, which would leave
  // the test at once on a failure.
  hr::Assets::SetRoot(previousRoot);
  ASSERT_EQ(played().size(), 1u);
  EXPECT_EQ(played()[0].clip, "Open Box");
}

// Full gain lies at 20 dB, so a master at 0 dB leaves a tenth, and 0.5 becomes 0.05. With the
// effects switched off the sound is still played, but at volume 0, which is why two sounds are
// expected.
TEST_F(UiSoundTest, TheEffectsSwitchAndTheMasterGovernUiSounds) {
  UIPlaySoundManager& player = MakePlayer();
  mixer->SetFloat(GameAudioMixer::kMasterVolume, 0.0f);  // a tenth
  player.PlaySound(click, 0.5f, 1.0f);
  mixer->SetFloat(GameAudioMixer::kEffectsVolume, SettingWindow::kOffDb);
  player.PlaySound(click, 1.0f, 1.0f);
  ASSERT_EQ(played().size(), 2u);
  EXPECT_NEAR(played()[0].volume, 0.05f, 1e-5f);
  EXPECT_FLOAT_EQ(played()[1].volume, 0.0f);
}

// The first player stays the shared instance through a scene change. The second is gone by the
// time MakePlayer returns, so its reference is ignored here, and the click afterwards is heard
// once, not twice.
TEST_F(UiSoundTest, ALaterPlayerRemovesItselfAndTheFirstSurvivesSceneChanges) {
  UIPlaySoundManager& first = MakePlayer("First");
  EXPECT_EQ(UIPlaySoundManager::Instance.get(), &first);
  engine.LoadScene("Next");
  ASSERT_NE(engine.Find("First"), nullptr) << "kept across the scene change";

  MakePlayer("Second");
  EXPECT_EQ(engine.Find("Second"), nullptr) << "gone at once, not at the end of the frame";
  EXPECT_EQ(UIPlaySoundManager::Instance.get(), &first);
  engine.Tick();
  UIPlaySoundManager::Instance->PlaySound(click, 1.0f, 1.0f);
  EXPECT_EQ(played().size(), 1u);
}

// Clicks on a clickable element carrying the click sound, through the UI's own dispatch.
class ClickSoundTest : public UiSoundTest {
 protected:
  // The player is made last, and each click test relies on it: an element's click sound goes out
  // through the shared UIPlaySoundManager.
  ClickSoundTest() {
    hr::Screen::SetSize(540, 960);
    engine.Install<hr::UiSystem>();
    canvas = &engine.CreateSceneObject("Canvas");
    canvas->Add<hr::Canvas>();
    MakePlayer();
  }

  // A full-screen panel with a button behind the element, so that a click passed on shows.
  hr::SceneObject& Element(bool withButton) {
    hr::SceneObject& panel = engine.CreateSceneObject("Panel", &canvas->transform());
    auto& panelRect = panel.Add<hr::UiRect>();
    // Anchors from 0 to 1 stretch the panel over the whole canvas, so a click that the element let
    // through would land on it and raise panelClicks.
    panelRect.anchorMin = glm::vec2(0.0f);
    panelRect.anchorMax = glm::vec2(1.0f);
    panel.Add<hr::Image>();
    panel.Add<hr::Button>().clicked.Connect([this] { ++panelClicks; });
    hr::SceneObject& element = engine.CreateSceneObject("Element", &panel.transform());
    element.Add<hr::UiRect>().sizeDelta = glm::vec2(200.0f);
    element.Add<hr::Image>();
    if (withButton) element.Add<hr::Button>().clicked.Connect([this] { ++buttonClicks; });
    auto& sound = element.Add<UGUIPlaySound>();
    sound.audioClip = click;
    sound.volume = 0.5f;
    sound.pitch = 0.9f;
    return element;
  }
  // Queues a click at the centre of the object; it is the following tick that delivers it, so the
  // results can be read as soon as this returns.
  void ClickOn(const hr::SceneObject& object) {
    hr::Input::QueueClick(hr::UiSystem::ScreenCenter(object));
    engine.Tick();
  }

  hr::SceneObject* canvas = nullptr;
  int buttonClicks = 0;
  int panelClicks = 0;
};

// How the element is altered before the click, and whether a sound and a button press are expected
// from it. The two are kept apart because they do not go together in every case.
struct ClickCase {
  const char* what;
  bool withButton;
  std::function<void(hr::SceneObject&)> arrange;
  bool sounds;
  int buttonClicks;
};

// A button that is not interactable ignores the press but still sounds, while a disabled button
// component silences both. Without a button the element sounds by itself, and turning off the
// sound component leaves the press working.
TEST_F(ClickSoundTest, TheSoundFollowsTheButtonComponentNotItsInteractableState) {
  const ClickCase cases[] = {
      {"an element without a button", false, [](hr::SceneObject&) {}, true, 0},
      {"an interactable button", true, [](hr::SceneObject&) {}, true, 1},
      {"a button that is not interactable", true,
       [](hr::SceneObject& e) { e.Get<hr::Button>()->interactable = false; }, true, 0},
      {"a disabled button", true,
       [](hr::SceneObject& e) { e.Get<hr::Button>()->setEnabled(false); }, false, 0},
      {"the click sound disabled", true,
       [](hr::SceneObject& e) { e.Get<UGUIPlaySound>()->setEnabled(false); }, false, 1},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    hr::SceneObject& element = Element(c.withButton);
    c.arrange(element);
    backend->Clear();
    // The handlers add to fixture counters that outlive a single element, so each case starts them
    // from 0 again.
    buttonClicks = panelClicks = 0;
    ClickOn(element);
    ASSERT_EQ(played().size(), c.sounds ? 1u : 0u);
    if (c.sounds) {
      EXPECT_EQ(played()[0].clip, "Click");
      EXPECT_FLOAT_EQ(played()[0].volume, 0.5f);
      EXPECT_FLOAT_EQ(played()[0].pitch, 0.9f);
    }
    EXPECT_EQ(buttonClicks, c.buttonClicks);
    EXPECT_EQ(panelClicks, 0) << "the element takes the click in every case";
    // Removes the panel together with the element in it. Left in place, it would cover the same
    // screen area as the next case's panel.
    engine.DestroyNow(*element.parentObject());
  }
}

// With the player destroyed the shared instance is empty. The click sound has to cope with that,
// and the button must still receive its press.
TEST_F(ClickSoundTest, AClickWithoutASoundPlayerIsSilentAndHarmless) {
  engine.DestroyNow(UIPlaySoundManager::Instance->sceneObject());
  hr::SceneObject& element = Element(true);
  ClickOn(element);
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(buttonClicks, 1);
}

// Builds music players on an eight-second track, inactive until clip and mixer are set. As with
// the UI player, a second one removes itself on waking, so the reference returned for it must not
// be used.
class MusicPlayerTest : public ScreensTest {
 protected:
  MusicPlayer& MakeMusic(const std::string& name = "Music") {
    hr::SceneObject& object = engine.CreateSceneObject(name);
    object.SetActive(false);
    auto& music = object.Add<MusicPlayer>();
    music.clip = theme;
    music.mixer = mixer;
    object.SetActive(true);
    return music;
  }

  std::shared_ptr<hr::AudioClip> theme = Clip("Theme", 8.0f);
};

// The track wraps round once during the 10 s, yet a single start is announced, so looping does not
// count as a new sound. Turning the music down afterwards silences its group alone and does not
// stop the player.
TEST_F(MusicPlayerTest, MusicLoopsOnTheMusicGroupFromTheFirstFrameAndAnnouncesIt) {
  std::vector<hr::SoundSource::Played> heard;
  // Declared after the list its callback writes to, and so destroyed before it.
  const hr::Connection trace = hr::SoundSource::played().Connect(
      [&](const hr::SoundSource::Played& p) { heard.push_back(p); });
  MusicPlayer& music = MakeMusic();
  engine.RunFrames(600);  // 10 s, longer than the track
  EXPECT_TRUE(music.isPlaying());
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].clip, "Theme");
  EXPECT_EQ(heard[0].mixerGroup, GameAudioMixer::kMusicGroup);
  EXPECT_TRUE(heard[0].loop);
  EXPECT_TRUE(heard[0].started);

  mixer->SetFloat(GameAudioMixer::kMusicVolume, SettingWindow::kOffDb);
  EXPECT_FLOAT_EQ(mixer->Gain(GameAudioMixer::kMusicGroup), 0.0f);
  EXPECT_FLOAT_EQ(mixer->Gain(GameAudioMixer::kEffectsGroup), 1.0f);
  EXPECT_TRUE(music.isPlaying()) << "switched off it keeps its place, silent";
}

// The window's sound device replaces the silent backend after the scene is made.
TEST_F(MusicPlayerTest, ASoundDeviceOpenedAfterTheSceneIsMadeHearsTheMusic) {
  MakeMusic();
  auto device = std::make_shared<hr::NullAudioBackend>();
  hr::AudioBackend::Use(device);
  // The music must reach the backend in use at this tick, not the one that was there when the
  // player was made.
  engine.Tick();
  ASSERT_EQ(device->played().size(), 1u);
  EXPECT_EQ(device->played()[0].clip, "Theme");
  EXPECT_TRUE(device->played()[0].loop);
}

// The second player is gone as soon as it wakes, so one tick yields one sound. The first then
// keeps playing across a scene change.
TEST_F(MusicPlayerTest, ASecondPlayerNeverDoublesTheMusic) {
  MusicPlayer& first = MakeMusic("First");
  MakeMusic("Second");
  EXPECT_EQ(engine.Find("Second"), nullptr);
  EXPECT_EQ(MusicPlayer::Instance.get(), &first);
  engine.Tick();
  EXPECT_EQ(played().size(), 1u);
  engine.LoadScene("Next");
  EXPECT_TRUE(first.isPlaying());
}

}  // namespace
}  // namespace screens_test
