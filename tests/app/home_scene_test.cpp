// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "platform/engine/Input.h"
#include "platform/sdk/BannerView.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "ui/ButtonFeedback.h"
#include "ui/CommonUIControl.h"
#include "ui/OrnamentUIItem.h"
#include "ui/SettingWindow.h"
#include "ui/UGUIPlaySound.h"

namespace app_test {
namespace {

using HomeScene = SessionTest;

// Checks the home screen, its store and settings panels and the settings window in a live session
// from the fixture. Home and Window reach the two controllers through the scene, and Named finds
// objects by their names. Clicks and keys are queued and answered in the next Tick, so a test
// queues, ticks and then looks; other tests call the controllers' handlers directly. The layout
// tests open the panels first and then measure draw order and button rectangles.
CommonUIControl& Home(app::GameSession& game) {
  return *game.scene().home;
}
SettingWindow& Window(app::GameSession& game) {
  return *game.scene().settings;
}

template <class T>
const hr::SceneObject* ObjectOf(const hr::Ref<T>& ref) {
  // An unset reference gives null, so the comparison with the named object fails with the field's
  // name instead of crashing.
  return ref ? &ref->sceneObject() : nullptr;
}

TEST_F(HomeScene, EveryFieldRefersToTheObjectNamedAfterIt) {
  app::GameSession& game = Start();
  CommonUIControl& h = Home(game);
  EXPECT_EQ(CommonUIControl::Instance.get(), &h);
  EXPECT_EQ(&h.sceneObject(), &Named("CommonUIControl"));
  const std::vector<std::pair<const char*, const hr::SceneObject*>> fields = {
      {"gemsTextPro", ObjectOf(h.gemsTextPro)},
      {"levelText", ObjectOf(h.levelText)},
      {"progressNode", h.progressNode.get()},
      {"progressImage", ObjectOf(h.progressImage)},
      {"settingBtn", ObjectOf(h.settingBtn)},
      {"settingNode", h.settingNode.get()},
      {"storeBtn", ObjectOf(h.storeBtn)},
      {"closeStoreBtn", ObjectOf(h.closeStoreBtn)},
      {"storeNode", h.storeNode.get()},
      {"startGameBtn", ObjectOf(h.startGameBtn)},
      {"watchAdsAddCoinText", ObjectOf(h.watchAdsAddCoinText)},
      {"watchAdsAddCoinBtn", ObjectOf(h.watchAdsAddCoinBtn)},
      {"ramdonUnlocnBtn", ObjectOf(h.ramdonUnlocnBtn)},
      {"ramdonUnlocnText", ObjectOf(h.ramdonUnlocnText)},
      {"leftBtn", ObjectOf(h.leftBtn)},
      {"rightBtn", ObjectOf(h.rightBtn)},
      {"closeSettingBtn", ObjectOf(h.closeSettingBtn)},
      {"soundBtn", ObjectOf(h.soundBtn)},
      {"soundImage", ObjectOf(h.soundImage)},
      {"shackImage", ObjectOf(h.shackImage)},
      {"shackBtn", ObjectOf(h.shackBtn)},
      {"settingBg", ObjectOf(h.settingBg)},
  };
  for (const auto& [name, object] : fields) EXPECT_EQ(object, &Named(name)) << name;
  // The sizes are asserted before the loops index the lists, since a shorter list would be read
  // past its end.
  ASSERT_EQ(h.storeImages.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ObjectOf(h.storeImages[i]), &Named("storeImages" + std::to_string(i)));
  ASSERT_EQ(h.storeItem.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const std::string index = std::to_string(i);
    const OrnamentUIItem& tile = *h.storeItem[i];
    EXPECT_EQ(&tile.sceneObject(), &Named("storeItem" + index));
    // The tile, its background and its button share one object; only the item's picture has an
    // object of its own.
    EXPECT_EQ(ObjectOf(tile.backGround), &Named("storeItem" + index));
    EXPECT_EQ(ObjectOf(tile.clickBtn), &Named("storeItem" + index));
    EXPECT_EQ(ObjectOf(tile.itemImage), &Named("itemImage" + index));
  }
  // One progress bar: the level controller's slider with the home screen's fill.
  EXPECT_EQ(&game.level().LevelSlide->sceneObject(), h.progressImage->sceneObject().parentObject());
  EXPECT_TRUE(h.progressNode->transform().IsChildOf(game.level().GameUI->transform()));
  EXPECT_TRUE(h.levelText->transform().IsChildOf(game.level().startRoot->transform()));
  EXPECT_TRUE(h.startGameBtn->transform().IsChildOf(game.level().startRoot->transform()));

  const SettingWindow& w = Window(game);
  EXPECT_EQ(&w.sceneObject(), &Named("SettingWindow"));
  for (const auto& [name, ref] : {std::pair{"MusicOn", w.MusicOn},
                                  {"MusicOff", w.MusicOff},
                                  {"EffectOn", w.EffectOn},
                                  {"EffectOff", w.EffectOff}})
    EXPECT_EQ(ref.get(), &Named(name)) << name;
  EXPECT_EQ(ObjectOf(w.slider), &Named("slider"));
  ASSERT_NE(w.mixer, nullptr);
}

TEST_F(HomeScene, AFreshInstallShowsTheFirstLevelNoCoinsAndTheStartButton) {
  app::GameSession& game = Start();
  game.Tick();
  CommonUIControl& h = Home(game);
  EXPECT_EQ(h.levelText->text, "LEVEL 1");
  EXPECT_EQ(h.gemsTextPro->text, "0");
  EXPECT_TRUE(h.startGameBtn->sceneObject().isShown());
  EXPECT_TRUE(h.storeBtn->sceneObject().isShown());
  EXPECT_FALSE(h.progressNode->isShown());
  EXPECT_FALSE(h.storeNode->isShown());
  EXPECT_FALSE(h.settingNode->isShown());
  EXPECT_FALSE(Window(game).sceneObject().activeFlag());
  EXPECT_FALSE(game.level().GlobalGem->sceneObject().activeFlag())
      << "one coin count on screen: the player's";
}

TEST_F(HomeScene, StartingRunsTheLevelAndANewGameBringsTheHomeBack) {
  app::GameSession& game = Start();
  game.Tick();
  CommonUIControl& h = Home(game);
  // The click lands on the button's centre on screen, so it takes the same way through the UI as a
  // player's press.
  hr::Input::QueueClick(hr::UiSystem::ScreenCenter(Named("startGameBtn")));
  game.Tick();
  ASSERT_TRUE(game.runner().IsRun);
  EXPECT_TRUE(h.progressNode->isShown());
  EXPECT_FALSE(h.startGameBtn->sceneObject().activeFlag());
  EXPECT_FALSE(h.storeBtn->sceneObject().activeFlag());
  // Some frames have to pass before the runner has covered enough ground for the bar to leave
  // zero.
  game.RunFrames(30);
  EXPECT_GT(h.progressImage->fillAmount(), 0.0f);

  game.runner().ArriveFinalLine();  // the level is won: the next one is due
  // The test makes these two calls itself, in this order: the level shown moves from 1 to 2, and
  // the new game puts the start screen back.
  h.InitLevelShow();
  h.OnNewGameInit();
  game.Tick();
  EXPECT_EQ(h.levelText->text, "LEVEL 2");
  EXPECT_FALSE(h.progressNode->activeFlag());
  EXPECT_TRUE(h.startGameBtn->sceneObject().isShown());
  EXPECT_TRUE(h.storeBtn->sceneObject().isShown());
  EXPECT_FALSE(game.level().IsPlay()) << "the new game reset the level";
  EXPECT_EQ(game.runner().NowType, WalkType::Idle);
  EXPECT_TRUE(game.runner().isInGame);
}

TEST_F(HomeScene, AStartRefusedByTheOpenSettingsWindowKeepsTheHomeScreen) {
  app::GameSession& game = Start();
  game.Tick();
  CommonUIControl& h = Home(game);
  Window(game).SetWindowEnabled(true);
  hr::Input::QueueKeyDown(hr::KeyCode::Space);  // the start button's key reaches it all the same
  game.Tick();
  EXPECT_FALSE(game.runner().IsRun);
  EXPECT_TRUE(h.startGameBtn->sceneObject().activeFlag()) << "else nothing could start a run";
  EXPECT_FALSE(h.progressNode->activeFlag());
  // The same key now starts the run, which shows that the open window alone held it back.
  Window(game).SetWindowEnabled(false);
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  game.Tick();
  EXPECT_TRUE(game.runner().IsRun);
}

TEST_F(HomeScene, EscapeOpensAndClosesTheWindowFromTheSettingsPanel) {
  app::GameSession& game = Start();
  game.Tick();
  // The settings panel is opened first, so that Escape is tried from there and not from the bare
  // home screen.
  hr::Input::QueueClick(hr::UiSystem::ScreenCenter(Named("settingBtn")));
  game.Tick();
  hr::Input::QueueKeyDown(hr::KeyCode::Escape);
  game.Tick();
  EXPECT_TRUE(Window(game).sceneObject().activeFlag());
  // Game time stands still while the window is open. The second Escape must bring the scale back
  // to 1, or the game would stay frozen behind a closed window.
  EXPECT_EQ(hr::Time::scale(), 0.0f);
  hr::Input::QueueKeyDown(hr::KeyCode::Escape);
  game.Tick();
  EXPECT_FALSE(Window(game).sceneObject().activeFlag());
  EXPECT_EQ(hr::Time::scale(), 1.0f);
}

TEST_F(HomeScene, HapticsOfTheDeviceDecideTheVibrationToggle) {
  for (const bool haptics : {false, true}) {
    SCOPED_TRACE(haptics);
    app::GameOptions options = Options();
    options.hapticsSupported = haptics;
    Start(options);
    EXPECT_EQ(Named("shackImage").activeFlag(), haptics);
    const glm::vec2 size = Named("settingBg").Get<hr::UiRect>()->size();
    // Two truths are compared: without haptics the panel must be exactly 92 by 208, and with
    // haptics it must have some other size.
    EXPECT_EQ(size == glm::vec2(92.0f, 208.0f), !haptics) << size.x << " x " << size.y;
    // Ends this session before the next pass starts one with the other setting.
    session.reset();
  }
}

TEST_F(HomeScene, TheCoinsDrawOverTheStoreAndTheSettingsWindowOverEverything) {
  app::GameSession& game = Start();
  Home(game).OnStoreBtnClick();
  Window(game).SetWindowEnabled(true);
  std::vector<std::string> order;
  // The list runs from back to front, so a later place means drawn on top.
  for (const hr::Graphic* graphic : hr::UiSystem::DrawOrder(game.engine()))
    order.push_back(graphic->sceneObject().name());
  // Gives a name's first place in the order. A name that was not drawn gives order.size(), so it
  // fails wherever it stands on the smaller side of a comparison.
  auto at = [&](const std::string& name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  EXPECT_LT(at("storePanel"), at("gemsTextPro")) << "the balance stays in sight while shopping";
  EXPECT_LT(at("Buttons2"), at("storeBackdrop"));
  EXPECT_LT(at("gemsTextPro"), at("settingWindowBackdrop"));
  EXPECT_EQ(order.back(), "closeWindowBtnLabel");
}

bool IsMovementButton(const hr::SceneObject& object) {
  // Goes by the prefix: "Buttons2" counts as a movement button, "startGameBtn" does not.
  return object.name().starts_with("Buttons");
}

TEST_F(HomeScene, EveryButtonClicksShowsItsPressAndStaysOutOfTheBannerStrip) {
  app::GameSession& game = Start();
  // Open everything, so that every button is laid out where the player meets it.
  Home(game).OnStoreBtnClick();
  Home(game).OnSettingBtnClick();
  Window(game).SetWindowEnabled(true);
  int buttons = 0;
  for (const hr::SceneObject* object : game.engine().Objects()) {
    const hr::Button* button = object->Get<hr::Button>();
    // A button without a UiRect has no rectangle on the canvas to measure, so it is passed over
    // and not counted.
    if (!button || !object->Get<hr::UiRect>()) continue;
    SCOPED_TRACE(object->name());
    ++buttons;
    EXPECT_NE(object->Get<UGUIPlaySound>(), nullptr);
    // The movement buttons show a press by the runner's answer (their hint pulse scales them);
    // the catcher around the settings panel is invisible.
    if (!IsMovementButton(*object) && object->name() != "closeSettingBtn") {
      EXPECT_NE(object->Get<ButtonFeedback>(), nullptr);
    }
    const hr::Rect rect = hr::UiRect::CanvasRectOf(*object);
    // The canvas counts y upwards, so rect.y is the bottom edge. A button that just touches the
    // top of the strip still passes.
    EXPECT_GE(rect.y, hr::BannerView::kReferenceHeight) << "the bottom edge is under the banner";
  }
  // Guards the loop itself: if the search found few buttons or none, the checks above would pass
  // without having looked at anything.
  EXPECT_GT(buttons, 30);
  // What the thumb presses most sits in the lower half.
  for (const char* name : {"startGameBtn", "storeBtn", "settingBtn", "closeStoreBtn", "leftBtn",
                           "rightBtn", "ramdonUnlocnBtn", "watchAdsAddCoinBtn", "closeWindowBtn",
                           "MusicSwitch", "EffectSwitch", "masterDown", "masterUp"}) {
    const hr::Rect rect = hr::UiRect::CanvasRectOf(Named(name));
    // The centre decides, so a tall button may reach a little over the middle of the screen.
    EXPECT_LT(rect.center().y, hr::Canvas::kReferenceSize.y / 2) << name;
  }
}

}  // namespace
}  // namespace app_test
