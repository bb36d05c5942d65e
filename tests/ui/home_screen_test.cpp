// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HomeFixture.h"
#include "platform/audio/MasterVolume.h"
#include "platform/storage/Preferences.h"

namespace screens_test {
namespace {

using HomeScreen = HomeTest;

// One stored state and what the screen must show for it. A zero or false input is not written at
// all, so the first row really runs on empty preferences.
struct CreationCase {
  const char* what;
  int level;  // 0: never stored
  int coins;
  bool musicOff;
  const char* levelText;
  const char* coinText;
  const char* soundSprite;
  float listenerVolume;
};

TEST_F(HomeScreen, CreationShowsTheCoinsTheLevelAndTheSoundSwitch) {
  const CreationCase cases[] = {
      {"fresh install", 0, 0, false, "LEVEL 1", "0", "Textures/UI/Volume", 1.0f},
      {"a saved game", 7, 1234, true, "LEVEL 7", "1234", "Textures/UI/Mute", 0.0f},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the row before stored, since the rows share one store.
    prefs->DeleteAll();
    if (c.level) hr::Preferences::SetInt("Level", c.level);
    if (c.coins) UserDataPrefs::AddCoin(c.coins);
    // SetMusic flips the switch, which is on when nothing is stored, so one call turns it off.
    if (c.musicOff) UserDataPrefs::SetMusic();
    // Neither row expects 0.5, so the volume check passes only if creating the screen set the
    // volume from the stored switch.
    hr::MasterVolume::setVolume(0.5f);
    CommonUIControl& h = Start();
    EXPECT_EQ(h.levelText->text, c.levelText);
    EXPECT_EQ(h.gemsTextPro->text, c.coinText);
    EXPECT_EQ(SpriteOf(h.soundImage), c.soundSprite);
    EXPECT_FLOAT_EQ(hr::MasterVolume::volume(), c.listenerVolume);
    EXPECT_FALSE(Shown(h.progressNode));
    EXPECT_TRUE(Shown(h.startGameBtn));
    EXPECT_TRUE(Shown(h.storeBtn));
    // The screen is destroyed before the next row starts one, because a second home screen stays
    // out while the first is alive. The fixture then needs a new root object.
    engine.DestroyNow(*root);
    root = &engine.CreateSceneObject("CommonUIControl");
  }
}

TEST_F(HomeScreen, TheLevelTextFollowsTheStoredLevelWhenAskedAgain) {
  CommonUIControl& h = Start();
  hr::Preferences::SetInt("Level", 12);
  // Unlike a coin change, storing a level does not refresh the text; that takes a call to
  // InitLevelShow.
  EXPECT_EQ(h.levelText->text, "LEVEL 1");
  h.InitLevelShow();
  EXPECT_EQ(h.levelText->text, "LEVEL 12");
}

TEST_F(HomeScreen, TheSoundToggleFlipsTheStoredSwitchTheIconAndTheListenerVolume) {
  CommonUIControl& h = Start();
  Press(h.settingBtn);
  ASSERT_TRUE(Shown(h.settingNode));
  Press(h.soundBtn);
  EXPECT_FALSE(UserDataPrefs::IsOpenMusic());
  EXPECT_EQ(SpriteOf(h.soundImage), "Textures/UI/Mute");
  EXPECT_FLOAT_EQ(hr::MasterVolume::volume(), 0.0f);
  Press(h.soundBtn);
  EXPECT_TRUE(UserDataPrefs::IsOpenMusic());
  EXPECT_EQ(SpriteOf(h.soundImage), "Textures/UI/Volume");
  EXPECT_FLOAT_EQ(hr::MasterVolume::volume(), 1.0f);
  Press(h.settingBtn);
  EXPECT_FALSE(Shown(h.settingNode));
}

TEST_F(HomeScreen, ADeviceWithoutHapticsHidesTheVibrationIconAndShrinksThePanel) {
  CommonUIControl& h = Start(/*haptics=*/false);
  EXPECT_FALSE(h.shackImage->sceneObject().activeFlag());
  // Without the vibration row the panel has a size of its own; with haptics it keeps kSettingSize.
  EXPECT_EQ(h.settingBg->sceneObject().Get<hr::UiRect>()->size(), glm::vec2(92.0f, 208.0f));
}

TEST_F(HomeScreen, ADeviceWithHapticsShowsTheVibrationToggle) {
  CommonUIControl& h = Start(/*haptics=*/true);
  EXPECT_TRUE(h.shackImage->sceneObject().activeFlag());
  EXPECT_EQ(SpriteOf(h.shackImage), "Textures/NewUI/Haptic");
  EXPECT_EQ(h.settingBg->sceneObject().Get<hr::UiRect>()->size(), kSettingSize);
  Press(h.settingBtn);
  Press(h.shackBtn);
  EXPECT_FALSE(UserDataPrefs::IsShock());
  EXPECT_EQ(SpriteOf(h.shackImage), "Textures/NewUI/Haptic02");
  Press(h.shackBtn);
  EXPECT_TRUE(UserDataPrefs::IsShock());
  EXPECT_EQ(SpriteOf(h.shackImage), "Textures/NewUI/Haptic");
}

TEST_F(HomeScreen, EveryCoinChangePulsesTheCoinCountEvenWithTheStoreClosed) {
  CommonUIControl& h = Start();
  std::vector<std::string> seen;
  // Records the phase and target name of each tween event. The connection is held in a local so
  // that it lasts through the frames run below.
  const hr::Connection heard = tweens.events().Connect([&](const hr::Tweens::Event& e) {
    seen.push_back(std::string(e.phase == hr::Tweens::Event::Phase::Started ? "up" : "done") + "@" +
                   e.target->name());
  });
  UserDataPrefs::AddCoin(0);  // a change of nothing is still announced
  UserDataPrefs::AddCoin(5);
  EXPECT_EQ(h.gemsTextPro->text, "5") << "the count changes at once";
  EXPECT_EQ(h.CostUnlockCoin(), 0) << "no price before the common page was selected";

  float peak = 0.0f;
  // Stepped one frame at a time so that the largest scale on the way can be caught; looking only
  // at the end would show 1 again.
  for (int frame = 0; frame < 40; ++frame) {
    engine.RunFrames(1, hr::Time::kFixedStep);
    peak = std::max(peak, h.gemsTextPro->transform().localScale().x);
  }
  // Two pulses started together still peak at 1.2 and not at 1.2 x 1.2 = 1.44, and they end at
  // exactly 1, so overlapping pulses do not add up.
  EXPECT_FLOAT_EQ(peak, 1.2f);
  EXPECT_EQ(h.gemsTextPro->transform().localScale(), glm::vec3(1.0f));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "done@gemsTextPro"), 4) << "two pulses, each "
                                                                            "up and back";
}

TEST_F(HomeScreen, APulseTakesThreeTenthsOfASecondEachWay) {
  CommonUIControl& h = Start();
  UserDataPrefs::AddCoin(1);
  const hr::Transform& coins = h.gemsTextPro->transform();
  const float half = 0.15f;  // two of these are exactly 0.3 s
  // The checks fall at 0.15, 0.3, 0.45 and 0.6 s: halfway up, at the top, halfway down and back at
  // rest. The top and the end are compared exactly, so the tween must land on its end value.
  engine.RunFrames(1, half);
  EXPECT_GT(coins.localScale().x, 1.0f);
  EXPECT_LT(coins.localScale().x, 1.2f);
  engine.RunFrames(1, half);
  EXPECT_EQ(coins.localScale(), glm::vec3(1.2f));
  engine.RunFrames(1, half);  // the way back takes its first step the frame after
  EXPECT_LT(coins.localScale().x, 1.2f);
  EXPECT_GT(coins.localScale().x, 1.0f);
  engine.RunFrames(1, half);
  EXPECT_EQ(coins.localScale(), glm::vec3(1.0f));
}

TEST_F(HomeScreen, ACoinChangeRecomputesThePriceOnlyWhileTheCommonPageIsSelected) {
  UserDataPrefs::AddCoin(2000);
  CommonUIControl& h = Start();
  OpenStore();
  ASSERT_EQ(h.CostUnlockCoin(), 1000);
  // Leaves the common page, so the coin change below must not touch the price.
  Press(Tab(2));
  prefs->SetInt("Item_2", 1);  // a common skin owned since: the price is due to rise
  // Brings the balance from 2000 to 1500, which matters for the last check.
  UserDataPrefs::AddCoin(-500);
  EXPECT_EQ(h.CostUnlockCoin(), 1000);
  // Selecting the common page again computes the price afresh, now counting the extra skin: 1500
  // instead of 1000.
  Press(Tab(1));
  EXPECT_EQ(h.CostUnlockCoin(), 1500);
  // The balance and the price are both 1500, so having exactly enough keeps the button usable.
  EXPECT_TRUE(h.ramdonUnlocnBtn->interactable);
}

TEST_F(HomeScreen, ASecondHomeScreenStaysOutAndItsEndLeavesTheFirstListening) {
  CommonUIControl& first = Start();
  hr::SceneObject& otherObject = engine.CreateSceneObject("second");
  auto& second = otherObject.Add<CommonUIControl>();
  // The second screen gets a text of its own, so that had it listened, the coin change would have
  // somewhere to show.
  second.gemsTextPro = otherObject.Add<hr::Text>();
  ASSERT_TRUE(second.awoken());
  EXPECT_EQ(CommonUIControl::Instance.get(), &first);
  UserDataPrefs::AddCoin(3);
  EXPECT_EQ(second.gemsTextPro->text, "") << "the second one never listened";
  engine.DestroyNow(otherObject);
  UserDataPrefs::AddCoin(4);
  // 3 + 4 = 7: the end of the second screen has neither disconnected the first nor cleared
  // Instance.
  EXPECT_EQ(first.gemsTextPro->text, "7");
  EXPECT_EQ(CommonUIControl::Instance.get(), &first);
  engine.DestroyNow(*root);
  EXPECT_FALSE(CommonUIControl::Instance);
  UserDataPrefs::AddCoin(1);  // nobody left to tell
  // The old root was destroyed above, so the fixture gets a live object in its place.
  root = &engine.CreateSceneObject("CommonUIControl");
}

}  // namespace
}  // namespace screens_test
