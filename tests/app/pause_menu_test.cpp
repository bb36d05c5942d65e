// SPDX-License-Identifier: MIT
// The settings window is the pause menu: Escape and a controller's Start open and close it,
// and a window sent to the background pauses the run behind it.
#include <gtest/gtest.h>

#include <vector>

#include "SessionFixture.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "ui/SettingWindow.h"

namespace app_test {
namespace {

using hr::KeyCode;

class PauseMenuTest : public SessionTest {
 protected:
  void SetUp() override {
    game = &Start();
    game->Tick();  // the first reset
  }
  // The key in the next frame.
  void Key(KeyCode key) {
    hr::Input::QueueKeyDown(key);
    game->Tick();
  }
  bool Open() const { return game->scene().settings->sceneObject().activeFlag(); }
  void StartRun() {
    Key(KeyCode::Space);
    ASSERT_TRUE(game->runner().IsRun);
    game->RunFrames(30);
  }
  // Game time that passes over a second of frames.
  double Runs() {
    const double before = hr::Time::time();
    game->RunFrames(60);
    return hr::Time::time() - before;
  }

  app::GameSession* game = nullptr;
};

TEST_F(PauseMenuTest, EscapeOpensItFromAnywhereAndClosesIt) {
  Key(KeyCode::Escape);
  EXPECT_TRUE(Open()) << "from the home screen, with no panel open";
  Key(KeyCode::Escape);
  EXPECT_FALSE(Open()) << "the close button took it, and the menu stays closed";
  StartRun();
  Key(KeyCode::Escape);
  EXPECT_TRUE(Open());
  EXPECT_EQ(Runs(), 0.0);
  // The movement keys, and the controller buttons that are the same keys, press nothing
  // under the menu.
  int presses = 0;
  const hr::Connection counting =
      RunSignals::pressed.Connect([&](WalkType, PressVerdict) { ++presses; });
  for (KeyCode key : {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3}) Key(key);
  EXPECT_EQ(presses, 0);
  Key(KeyCode::Escape);
  EXPECT_FALSE(Open());
  EXPECT_GT(Runs(), 0.9) << "the run goes on";
}

TEST_F(PauseMenuTest, StartStartsARunThenPausesAndResumesIt) {
  Key(KeyCode::Start);
  EXPECT_TRUE(game->runner().IsRun) << "the start button, as Space presses it";
  EXPECT_FALSE(Open());
  Key(KeyCode::Start);
  EXPECT_TRUE(Open());
  EXPECT_FALSE(game->runner().isInGame);
  Key(KeyCode::Start);
  EXPECT_FALSE(Open());
  EXPECT_TRUE(game->runner().IsRun);
  EXPECT_GT(Runs(), 0.9);
}

TEST_F(PauseMenuTest, TheBackgroundPausesARunBehindTheMenu) {
  // On the home screen there is nothing to lose: it stands still without a menu.
  Key(KeyCode::Background);
  EXPECT_FALSE(Open());
  EXPECT_EQ(Runs(), 0.0);
  Key(KeyCode::Foreground);
  EXPECT_GT(Runs(), 0.9);

  StartRun();
  Key(KeyCode::Background);
  EXPECT_TRUE(Open()) << "the player comes back to a paused run";
  EXPECT_TRUE(hr::Time::paused(hr::Time::PauseReason::Background));
  Key(KeyCode::Foreground);
  EXPECT_FALSE(hr::Time::paused());
  EXPECT_EQ(Runs(), 0.0) << "until the player resumes";
  Key(KeyCode::Escape);
  EXPECT_GT(Runs(), 0.9);
}

}  // namespace
}  // namespace app_test
