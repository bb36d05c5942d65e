// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/sdk/NotchHelper.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "services/IphoneXUIAdapt.h"
#include "services/NotchScreen.h"

namespace services_test {
namespace {

using Tandel::Client::Game::GamePlay::IphoneXUIAdapt;
using Strings = std::vector<std::string>;

// Follows a notch answer from the helper's text to a moved top bar. The fetcher polls the helper
// and parses its text into the static flag and height of NotchScreen, which the adapter checks
// before shifting its rect. That state and the helper's settings outlive an engine, so the fixture
// resets them before and after each test. A test therefore configures the helper first, then
// creates the fetcher and runs frames.
class NotchTest : public ::testing::Test {
 protected:
  NotchTest() {
    hr::Debug::SetConsoleEnabled(false);
    NotchScreen::ResetStatics();
    hr::NotchHelper::Reset();
    canvas.Add<hr::Canvas>();
  }
  ~NotchTest() override {
    NotchScreen::ResetStatics();
    hr::NotchHelper::Reset();
    hr::Screen::Reset();
    hr::Debug::SetConsoleEnabled(true);
  }

  NotchScreen& Fetcher() { return engine.CreateSceneObject("NotchScreen").Add<NotchScreen>(); }
  // A top bar stretched across the top of the canvas, 200 units tall.
  IphoneXUIAdapt& TopBar() {
    hr::SceneObject& bar = engine.CreateSceneObject("TopBar", &canvas.transform());
    // The bar stays inactive until its anchors, pivot and size are set, so the adapter does not
    // become active on a half-built rect.
    bar.SetActive(false);
    auto& rect = bar.Add<hr::UiRect>();
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    rect.sizeDelta = {0.0f, 200.0f};
    IphoneXUIAdapt& adapter = bar.Add<IphoneXUIAdapt>();
    bar.SetActive(true);
    return adapter;
  }
  static float TopOf(const IphoneXUIAdapt& adapter) {
    // The rect's y is its bottom edge: an unmoved bar spans 1720 to 1920, so its top is 1720 +
    // 200.
    const hr::Rect rect = adapter.sceneObject().Get<hr::UiRect>()->CanvasRect();
    return rect.y + rect.height;
  }

  hr::Engine engine;
  // Must stay below engine, because members are built in order and this one is created from it.
  hr::SceneObject& canvas = engine.CreateSceneObject("Canvas");
};

TEST_F(NotchTest, HelperAnswersAreReadIntoTheNotchFlagAndItsHeight) {
  struct Case {
    const char* info;
    bool notch;
    int height;
  };
  // The height is the distance between the second and fourth numbers after the underscore: 12 and
  // +92 give 80, as do 80 and 0. It is read even when the flag is false. A missing or unreadable
  // number gives 0, and so does a distance too large for an int.
  const Case cases[] = {
      {"1_0,0,1080,80", true, 80},
      {"1_0,80,1080,0", true, 80},
      {"1_0,0,1080", true, 0},
      {"0_0,0,1080,80", false, 80},
      {"1", true, 0},
      {"1_", true, 0},
      {"x_0,y,1080,80", false, 0},
      {"1_0,0,1080,80_more", true, 80},
      {" 1 _0, 12 ,1080,+92", true, 80},
      {"1_0,-2147483648,1080,2147483647", true, 0},  // too tall to be a notch
      {"1_0,+-5,1080,+-85", true, 0},                // two signs are no number
      {"2_0,0,1080,80", false, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    // Clears the previous row's result, so a row expecting 0 cannot see an old 80.
    NotchScreen::ResetStatics();
    NotchScreen::ParseNotchInfo(c.info);
    EXPECT_EQ(NotchScreen::isNotch, c.notch);
    EXPECT_EQ(NotchScreen::SafeAreaHeight, c.height);
  }
}

TEST_F(NotchTest, FetcherPollsTheHelperEachFrameUntilItAnswersAndOnlyOnePerProcessRuns) {
  hr::NotchHelper::Configure("1_0,0,1080,80");
  NotchScreen& fetcher = Fetcher();
  EXPECT_TRUE(NotchScreen::isSafeAreaGet);
  EXPECT_TRUE(fetcher.sceneObject().keptAcrossScenes());
  // The text is checked before each tick, so it must still be empty just ahead of the last one;
  // the extra tick after the loop is the one by which the answer must have arrived.
  for (std::int64_t frame = 0; frame < hr::NotchHelper::kFramesUntilReady; ++frame) {
    EXPECT_TRUE(NotchScreen::notchInfo.empty());
    engine.Tick();
  }
  engine.Tick();
  EXPECT_EQ(NotchScreen::notchInfo, "1_0,0,1080,80");
  EXPECT_TRUE(NotchScreen::isNotch);
  EXPECT_EQ(NotchScreen::SafeAreaHeight, 80);

  // The returned reference is dropped on purpose, since this object does not survive; the helper
  // counts below show that it started no second gathering.
  Fetcher();
  EXPECT_EQ(engine.Find("NotchScreen"), &fetcher.sceneObject()) << "the second one is gone";
  EXPECT_EQ(hr::NotchHelper::helpersMade(), 1);
  EXPECT_EQ(hr::NotchHelper::gathers(), 1);
}

TEST_F(NotchTest, AdapterMovesTheTopEdgeDownByTheNotchOnceItIsKnown) {
  struct Case {
    const char* answer;
    float expectedTop;
  };
  const Case cases[] = {
      {"1_0,0,1080,80", 1920.0f - 80.0f},
      {"1_0,0,1080", 1920.0f},  // a notch without a height: adapted, by nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    NotchScreen::ResetStatics();
    hr::NotchHelper::Configure(c.answer);
    hr::LogCapture capture;
    // Created ahead of the fetcher so that it has to find the notch by a repeated check, unlike
    // the later bar, which finds the flag already set.
    IphoneXUIAdapt& early = TopBar();  // before the fetcher has an answer
    Fetcher();
    engine.RunFrames(5);  // the answer is in: the adapter's next check adapts
    EXPECT_TRUE(NotchScreen::isNotch);
    EXPECT_FALSE(early.adapted());
    engine.RunFrames(6);  // within 0.1 s
    EXPECT_TRUE(early.adapted());
    EXPECT_FLOAT_EQ(TopOf(early), c.expectedTop);
    const std::string height = "@@@@__isNotch_" + std::to_string(NotchScreen::SafeAreaHeight);
    EXPECT_EQ(capture.lines().back().text, height);

    capture.Clear();
    IphoneXUIAdapt& late = TopBar();  // the notch is known: adapted at once
    EXPECT_TRUE(late.adapted());
    EXPECT_FLOAT_EQ(TopOf(late), c.expectedTop);
    EXPECT_EQ(capture.lines().back().text, height);
    // Removes this row's fetcher before the next row resets the statics and creates its own.
    engine.DestroyNow(*engine.Find("NotchScreen"));
  }
}

TEST_F(NotchTest, WithoutANotchTheAdapterKeepsLookingAndNeverMoves) {
  Fetcher();  // the desktop helper answers "0"
  hr::LogCapture capture;
  IphoneXUIAdapt& adapter = TopBar();
  engine.RunFrames(60);
  EXPECT_FALSE(adapter.adapted());
  EXPECT_FLOAT_EQ(TopOf(adapter), 1920.0f);
  // Finding no notch does not end the search: the repeated check is still scheduled after sixty
  // frames, and has logged at least nine times.
  EXPECT_TRUE(engine.scheduler().IsCallPending(adapter, "WaitNotchScreen"));
  EXPECT_GE(capture.lines().size(), 9u);
  EXPECT_EQ(capture.lines().back().text, "@@@@__isNotch_False");
}

TEST_F(NotchTest, IpadIsToldByItsModelName) {
  struct Case {
    const char* model;
    bool ipad;
  };
  // Case, leading spaces and trailing text do not matter, and an empty model name is not an iPad.
  for (const Case& c : {Case{"iPad7,5", true}, Case{"  IPAD Pro ", true}, Case{"iPhone12,1", false},
                        Case{"Desktop", false}, Case{"", false}}) {
    hr::Screen::setDeviceModel(c.model);
    EXPECT_EQ(IphoneXUIAdapt::CheckIsIpad(), c.ipad) << c.model;
  }
}

}  // namespace
}  // namespace services_test
