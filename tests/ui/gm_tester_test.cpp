// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ResultScreensFixture.h"
#include "platform/render/Screen.h"
#include "platform/ui/Gui.h"
#include "ui/GmTester.h"

namespace screens_test {
namespace {

// The test buttons over the result screens themselves: they call the screens directly, not
// through the run's end.
class GmTesterTest : public ResultScreensTest {
 protected:
  // The Gui is installed before the tester is added, and one frame is run so that the buttons have
  // been drawn before a test clicks them by label.
  GmTesterTest() {
    gui = &engine.Install<hr::Gui>();
    engine.CreateSceneObject("GmTester").Add<GmTester>();
    Frames(1);
  }
  // The screen size is process-wide, so a size set by one test would otherwise reach the next.
  ~GmTesterTest() override { hr::Screen::Reset(); }

  hr::Gui* gui = nullptr;
};

TEST_F(GmTesterTest, WinShowsAHundredCoinsAtRateThreeWithThreeKeysAndFailTheFailScreen) {
  ASSERT_TRUE(gui->ClickLabel("Win"));
  Seconds(InGameUIController::kShowWinDelay + 0.05f);
  EXPECT_TRUE(Shown(results->winNode));
  EXPECT_EQ(results->rateText->text, "X3");
  EXPECT_EQ(results->ResultCoin(), 100);
  EXPECT_EQ(results->ResultKey(), 3);
  EXPECT_EQ(LitKeys(results->resultImages), 3);
  EXPECT_FALSE(Shown(results->failNode));

  // Clicked while the win screen is still up, with no reset in between.
  ASSERT_TRUE(gui->ClickLabel("Fail"));
  Seconds(InGameUIController::kShowFailDelay + 0.05f);
  EXPECT_TRUE(Shown(results->failNode));
}

TEST_F(GmTesterTest, TheButtonsAreMeasuredInFractionsOfTheScreenTheirHeightOfItsWidth) {
  hr::Screen::SetSize(1000, 2000);
  Frames(1);
  const auto& drawn = gui->lastFrame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].label, "Win");
  // On a screen of 1000 by 2000, x is 0.2 and the width 0.08 of 1000, y is 0.02 of 2000, and the
  // height is 0.1 of 1000.
  EXPECT_EQ(drawn[0].rect, (hr::Rect{200.0f, 40.0f, 80.0f, 100.0f}));
  EXPECT_EQ(drawn[1].label, "Fail");
  EXPECT_EQ(drawn[1].rect, (hr::Rect{400.0f, 40.0f, 80.0f, 100.0f}));
}

}  // namespace
}  // namespace screens_test
