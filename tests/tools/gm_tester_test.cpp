// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "gameplay/ResultScreens.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Gui.h"
#include "tools/GmTester.h"

namespace tools_test {
namespace {

// Checks the two developer buttons, Win and Fail, from the click to the result screens they ask
// for. The fixture registers callbacks that record each request, and a tick after every click lets
// the press take effect before the records are read. The last test starts whole game sessions
// instead and looks for the buttons by the labels gathered here from the last drawn frame.
std::vector<std::string> Labels(const hr::Gui& gui) {
  std::vector<std::string> labels;
  for (const auto& drawn : gui.lastFrame()) labels.push_back(drawn.label);
  return labels;
}

// The test buttons against result screens that only note what they were asked.
class GmTesterTest : public ::testing::Test {
 protected:
  GmTesterTest() {
    // The callbacks hold a pointer to this fixture, so the destructor has to unregister them
    // before the records go away.
    ResultScreens::Register({.showGameResult =
                                 [this](int rate, int coins, int keys) {
                                   wins.push_back({rate, coins, keys});
                                 },
                             .gameFail = [this] { ++fails; }});
    gui = &engine.Install<hr::Gui>();
    engine.CreateSceneObject("GmTester").Add<GmTester>();
    // Draws the buttons once, so that a test can click them straight away.
    engine.Tick();
  }
  ~GmTesterTest() override {
    ResultScreens::Unregister();
    hr::Screen::Reset();
  }

  struct Win {
    int rate, coins, keys;
    // Lets a whole list of requests be compared at once, which checks their number and order too.
    friend bool operator==(const Win&, const Win&) = default;
  };
  hr::Engine engine;
  hr::Gui* gui = nullptr;
  std::vector<Win> wins;
  int fails = 0;
};

TEST_F(GmTesterTest, WinAsksForThreeKeysAndAHundredCoinsAndFailForTheFailScreen) {
  ASSERT_TRUE(gui->ClickLabel("Win"));
  engine.Tick();
  EXPECT_EQ(wins, (std::vector<Win>{{3, 100, 3}}));
  EXPECT_EQ(fails, 0);
  ASSERT_TRUE(gui->ClickLabel("Fail"));
  engine.Tick();
  EXPECT_EQ(fails, 1);
  // Still one win: the press on Fail must not ask for the win screen again.
  EXPECT_EQ(wins.size(), 1u);
}

TEST_F(GmTesterTest, TheButtonsAreMeasuredInFractionsOfTheScreenTheirHeightOfItsWidth) {
  hr::Screen::SetSize(1000, 2000);
  // The last frame was drawn for the old size, so another one is needed before the rectangles are
  // read.
  engine.Tick();
  const auto& drawn = gui->lastFrame();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].label, "Win");
  // Unequal sides tell the two measures apart: a tenth of the width is 100, a tenth of the height
  // would be 200.
  EXPECT_EQ(drawn[0].rect, (hr::Rect{200.0f, 40.0f, 80.0f, 100.0f}));
  EXPECT_EQ(drawn[1].label, "Fail");
  EXPECT_EQ(drawn[1].rect, (hr::Rect{400.0f, 40.0f, 80.0f, 100.0f}));
}

TEST(GmTesterInTheGame, OnlyADeveloperSessionDrawsTheTestButtons) {
  for (const bool dev : {false, true}) {
    app::GameOptions options;
    options.headless = true;
    options.memoryPrefs = true;
    options.devTools = dev;
    auto created = app::GameSession::Create(options);
    ASSERT_TRUE(created.session) << created.error;
    created.session->RunFrames(2);
    const auto labels = Labels(*created.session->engine().Get<hr::Gui>());
    // Counts by label, so anything else that a session draws does not matter.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Win"), dev ? 1 : 0) << dev;
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Fail"), dev ? 1 : 0) << dev;
  }
}

}  // namespace
}  // namespace tools_test
