// SPDX-License-Identifier: MIT
// A movement button's key and a click on it are the same press: judged at the same point of
// the frame, so the last frame of the perfect window counts for both.
#include <gtest/gtest.h>

#include <optional>

#include "SessionFixture.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"

namespace app_test {
namespace {

constexpr int kFrameLimit = 60 * 120;

enum class Press { Click, Key };

struct Outcome {
  std::optional<PressVerdict> verdict;
  float bonus = 0.0f;
};

class ShortcutTest : public SessionTest {
 protected:
  // Runs until the frame whose OnFrame closes the perfect window of an owed switch, then presses
  // the demanded mode's button in that frame, by click or by its key.
  Outcome PressInTheWindowsLastFrame(Press how) {
    session.reset();
    // The pinned content of the QA scripts: level 1 opens with a crawl section.
    app::GameOptions options = Options();
    options.resourcesRoot = std::filesystem::path(HR_SOURCE_DIR) / "tests/scripts/resources";
    app::GameSession& game = Start(options);
    SimpleRunnerControl& runner = game.runner();
    game.Tick();  // the first reset
    hr::Input::QueueKeyDown(hr::KeyCode::Space);
    game.Tick();
    EXPECT_TRUE(runner.IsRun) << "Space starts the run";
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      const bool owed = runner.NeedChange || runner.NowType == WalkType::Idle;
      if (owed && runner.PerfectCountdown > 0.0f && runner.PerfectCountdown <= hr::Time::kFixedStep)
        break;
      game.Tick();
    }
    const hr::Button* button = game.level().ButtonFor(runner.AimType);
    EXPECT_NE(button, nullptr) << WalkTypeName(runner.AimType) << " at " << hr::Time::time()
                               << " s, countdown " << runner.PerfectCountdown;
    if (!button) return {};
    Outcome outcome;
    const hr::Connection watch = RunSignals::pressed.Connect(
        [&](WalkType, PressVerdict verdict) { outcome.verdict = verdict; });
    if (how == Press::Key)
      hr::Input::QueueKeyDown(button->shortcut);
    else
      hr::Input::QueueClick(hr::UiSystem::ScreenCenter(button->sceneObject()));
    game.Tick();
    outcome.bonus = runner.SpeedBouns;
    session.reset();
    return outcome;
  }
};

TEST_F(ShortcutTest, AKeyAndAClickInTheSameFrameGetTheSameVerdictAndBonus) {
  const Outcome clicked = PressInTheWindowsLastFrame(Press::Click);
  const Outcome keyed = PressInTheWindowsLastFrame(Press::Key);
  ASSERT_EQ(clicked.verdict, PressVerdict::CorrectSwitch);
  EXPECT_FLOAT_EQ(clicked.bonus, SimpleRunnerControl::kPerfectBonus) << "still inside the window";
  EXPECT_EQ(keyed.verdict, clicked.verdict);
  EXPECT_FLOAT_EQ(keyed.bonus, clicked.bonus);
}

TEST_F(ShortcutTest, AHiddenCoveredOrRefusingButtonIgnoresItsKey) {
  app::GameSession& game = Start();
  game.Tick();
  hr::Button& start = *game.Find("startGameBtn")->Get<hr::Button>();
  start.interactable = false;
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  game.Tick();
  EXPECT_FALSE(game.runner().IsRun) << "not interactable";
  start.interactable = true;
  game.Find("startRoot")->SetActive(false);
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  game.Tick();
  EXPECT_FALSE(game.runner().IsRun) << "hidden";
  game.Find("startRoot")->SetActive(true);
  // A full-screen panel over the button, as an advertisement's overlay is.
  hr::SceneObject& cover = game.engine().CreateSceneObject("Cover");
  cover.Add<hr::Canvas>().sortingOrder = 100;
  cover.Add<hr::UiRect>().Stretch();
  cover.Add<hr::Image>();
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  game.Tick();
  EXPECT_FALSE(game.runner().IsRun) << "covered";
  game.engine().DestroyNow(cover);
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  game.Tick();
  EXPECT_TRUE(game.runner().IsRun) << "uncovered again";
}

}  // namespace
}  // namespace app_test
