// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "platform/engine/Input.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace hr::test {
namespace {

// Runs the ad network under policies given as text and checks what an ad's owner hears, in which
// order and at which frame. A test sets a policy, makes and loads ads, steps frames or seconds,
// and compares the fixture's log with an expected list. Taking the log also empties it, so each
// comparison covers just what was heard since the one before, and moving a step across a take
// changes the result. Text that does not parse fails the test here but yields a default policy, so
// the test still runs to its end.
AdPolicy Parsed(const char* text) {
  const AdPolicy::Parsed parsed = AdPolicy::Parse(text);
  EXPECT_TRUE(parsed) << parsed.error;
  return parsed.policy.value_or(AdPolicy{});
}

using AdNetworkTest = AdNetworkFixture;

TEST_F(AdNetworkTest, LoadsAreAnsweredOnTheSdkThreadAtTheFirstFrameOfTheirLatency) {
  struct Case {
    const char* policy;
    const char* unitId;
    int framesBefore;  // nothing is heard during these
    Strings answer;    // heard at the next frame, and nothing after it
  };
  // The frame counts follow from 60 frames a second: a latency of 1 s gives 59 quiet frames and
  // the answer at the 60th, 0.5 s gives 29 and the 30th. Zero latency is still not answered inside
  // Load but at the next frame. A unit id that is empty or holds a space is refused after the same
  // latency as any other answer, not at once.
  const Case cases[] = {
      {"watch:1", "unit/r", 59, {"r:loaded"}},
      {"watch:0", "unit/r", 0, {"r:loaded"}},
      {"nofill:0.5", "unit/r", 29, {"r:failedToLoad(No fill)"}},
      {"watch:0.5", "", 29, {"r:failedToLoad(Invalid ad unit id)"}},
      {"watch:0.5", "has space", 29, {"r:failedToLoad(Invalid ad unit id)"}},
      {"never", "unit/r", 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.policy) + " '" + c.unitId + "'");
    network->SetPolicy(Parsed(c.policy));
    auto ad = RewardedAd::Make(c.unitId);
    log.Attach(*ad, "r");
    ad->Load({});
    Frames(c.framesBefore);
    EXPECT_EQ(log.Take(), Strings{});
    Frames(1);
    EXPECT_EQ(log.Take(), c.answer);
    // Two more seconds of silence show that the answer was given once.
    Frames(120);
    EXPECT_EQ(log.Take(), Strings{});
  }
}

TEST_F(AdNetworkTest, InitializationCompletesOnTheSdkThread) {
  bool onSdkThread = false;
  int completions = 0;
  ASSERT_TRUE(AdNetwork::Initialize([&](const AdEventArgs& status) {
    // The flag carried by the event and the thread the callback really runs on must agree, so both
    // go into one result.
    onSdkThread = status.raisedOnSdkThread && SdkThread::OnSdkThread();
    ++completions;
  }));
  // The two waits bracket the due time: 0.05 s before it nothing may have completed, 0.05 s after
  // it exactly one completion must have.
  Seconds(AdNetwork::kInitializeSeconds - 0.05);
  EXPECT_EQ(completions, 0);
  Seconds(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(onSdkThread);
}

// A rewarded video from the show to the end of its overlay, by what the viewer does.
TEST_F(AdNetworkTest, ViewerOfTheRewardedVideoDecidesItsReward) {
  struct Case {
    const char* viewer;
    Strings heard;
    int shows;
    bool earned;
  };
  const Case cases[] = {
      {"watch", {"r:opening", "r:earnedReward", "r:closed"}, 1, true},
      {"close", {"r:opening", "r:closed"}, 1, false},
      {"fail", {"r:failedToShow(The ad failed to show)"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewer);
    network->SetPolicy(Parsed(c.viewer));
    auto ad = LoadedRewarded();
    std::vector<bool> closes;
    Connection closed =
        network->onClosed.Connect([&](const Ad&, bool earned) { closes.push_back(earned); });
    // The network and its counters outlive a case, so the shows are counted as a difference.
    const int showsBefore = network->stats().shows;
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded()) << "a shown ad is spent";
    // Long enough for the full countdown, the viewer's reaction after it and the delivery of the
    // last notification.
    Seconds(AdNetwork::kRewardedSeconds + AdOverlay::kViewerReactionSeconds + 0.2);
    EXPECT_EQ(log.Take(), c.heard);
    EXPECT_EQ(network->stats().shows - showsBefore, c.shows);
    // A show that fails never opened, so onClosed stays silent for it: "fail" expects an empty
    // list, while "close" expects one entry that is false.
    EXPECT_EQ(closes, c.shows ? std::vector<bool>{c.earned} : std::vector<bool>{});
    EXPECT_FALSE(network->IsShowingFullScreen());
    EXPECT_EQ(engine.Find("AdOverlay"), nullptr);
  }
}

TEST_F(AdNetworkTest, OverlayTakesEveryClickUntilThePlayerClosesIt) {
  // The game's own button, right where the card will be.
  SceneObject& canvas = engine.CreateSceneObject("GameCanvas");
  canvas.Add<Canvas>();
  SceneObject& play = engine.CreateSceneObject("Play", &canvas.transform());
  play.Add<UiRect>().sizeDelta = {600, 600};
  play.Add<Image>();
  int played = 0;
  play.Add<Button>().clicked.Connect([&] { ++played; });
  // A queued click does nothing until a frame runs, so each click steps one.
  auto click = [&](glm::vec2 screen) {
    Input::QueueClick(screen);
    Frames(1);
  };
  const glm::vec2 centre = UiSystem::ScreenCenter(play);

  network->SetPolicy(Parsed("manual:0.5"));
  auto ad = LoadedRewarded();
  ad->Show();
  ASSERT_TRUE(network->IsShowingFullScreen());
  click(centre);
  click({5.0f, 5.0f});  // the backdrop covers the corners too
  EXPECT_EQ(played, 0);
  Seconds(30.0);  // nobody closes it: it stays
  SceneObject* overlay = engine.Find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  // The frame stepped inside click presses the button; the further frame lets the close arrive
  // from the SDK thread before the log is read.
  click(UiSystem::ScreenCenter(*overlay->FindChild("AdClose")));
  Frames(1);
  EXPECT_EQ(log.Take(), (Strings{"r:opening", "r:earnedReward", "r:closed"}));
  EXPECT_FALSE(network->IsShowingFullScreen());
  // The same spot reaches the game's button again. A count of exactly 1 also shows that the two
  // clicks made under the overlay were swallowed, not kept for later.
  click(centre);
  EXPECT_EQ(played, 1);
}

TEST_F(AdNetworkTest, SkippingBeforeTheCountdownEndsForfeitsTheReward) {
  network->SetPolicy(Parsed("manual:0.5"));
  auto ad = LoadedRewarded();
  ad->Show();
  // Half a second of the countdown is left, so the skip button is the one on offer.
  Seconds(AdNetwork::kRewardedSeconds - 0.5);
  SceneObject* overlay = engine.Find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_FALSE(overlay->FindChild("AdClose")->activeFlag()) << "no close button yet";
  Input::QueueClick(UiSystem::ScreenCenter(*overlay->FindChild("AdSkip")));
  // This second runs past the point where the countdown would have ended, so the missing reward
  // comes from the skip and not from stopping too early.
  Seconds(1.0);
  EXPECT_EQ(log.Take(), (Strings{"r:opening", "r:closed"}));
}

// A player on a game controller has no pointer: the pad gets to the card's buttons too.
TEST_F(AdNetworkTest, APadClosesTheAdvertisement) {
  network->SetPolicy(Parsed("manual:0.5"));
  auto ad = LoadedRewarded();
  ad->Show();
  Seconds(AdNetwork::kRewardedSeconds + 0.1);
  Input::QueueKeyDown(KeyCode::PadDown);  // shows the selection on the only button left
  Frames(1);
  // Sent a frame after PadDown, because the first key brings up the selection and the second
  // presses what is selected.
  Input::QueueKeyDown(KeyCode::PadA);
  Frames(2);  // the close is heard from the SDK's thread a frame later
  EXPECT_EQ(log.Take(), (Strings{"r:opening", "r:earnedReward", "r:closed"}));
  EXPECT_FALSE(network->IsShowingFullScreen());
}

// The player who leaves the game mid-video comes back to the rest of it, not to a reward earned
// behind their back.
TEST_F(AdNetworkTest, CountdownHoldsWhileTheGameIsInTheBackground) {
  network->SetPolicy(Parsed("manual:0.5"));
  auto ad = LoadedRewarded();
  ad->Show();
  Seconds(1.0);
  SceneObject* overlay = engine.Find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  const AdOverlay& shown = *overlay->Get<AdOverlay>();
  // Noted before the game goes to the background; 30 s there must not take anything off it.
  const float left = shown.remaining();
  Input::QueueKeyDown(KeyCode::Background);
  Seconds(30.0);
  EXPECT_FLOAT_EQ(shown.remaining(), left);
  EXPECT_FALSE(shown.countdownDone());
  Input::QueueKeyDown(KeyCode::Foreground);
  // Only the rest noted above has to pass, plus a small margin. No close is heard, since under the
  // manual policy nobody presses the button.
  Seconds(left + 0.1);
  EXPECT_TRUE(shown.countdownDone());
  EXPECT_EQ(log.Take(), (Strings{"r:opening", "r:earnedReward"}));
}

TEST_F(AdNetworkTest, ShowingWhatIsNotLoadedFails) {
  network->SetPolicy(Parsed("watch:0.5"));
  auto loading = RewardedAd::Make("unit/r");
  log.Attach(*loading, "r");
  loading->Load({});
  loading->Show();
  auto second = LoadedRewarded("s");  // hears the first one's answers along the way
  second->Show();
  auto third = LoadedRewarded("t");
  // The second ad's video must still be up after the half second the third one takes to load, or
  // the next show would succeed.
  ASSERT_EQ(network->showing(), second.get());
  third->Show();
  Frames(1);
  EXPECT_EQ(log.Take(), Strings{"t:failedToShow(Another ad is showing)"});
  // One failure for the show before loading and one for the show over another ad.
  EXPECT_EQ(network->stats().failedShows, 2);
}

TEST_F(AdNetworkTest, BannerIsOneFullWidthStripAtTheBottomOfTheCanvas) {
  network->SetPolicy(Parsed("watch:0.5"));
  auto banner =
      BannerView::Make("unit/b", AdSize::AnchoredAdaptive(Screen::width()), AdPosition::Bottom);
  log.Attach(*banner, "b");
  banner->Show();  // not loaded yet: nothing
  EXPECT_FALSE(banner->visible());
  banner->Load({});
  Seconds(0.6);
  EXPECT_EQ(log.Take(), Strings{"b:loaded"});
  banner->Show();
  // Shown twice on purpose: the count of objects below must still find a single strip.
  banner->Show();
  ASSERT_TRUE(banner->visible());
  const Rect strip = UiRect::CanvasRectOf(*banner->strip()->FindChild("AdBannerStrip"));
  // The strip starts at the canvas origin, the bottom left corner, and spans the reference width.
  EXPECT_EQ(strip, (Rect{0.0f, 0.0f, Canvas::kReferenceSize.x, BannerView::kReferenceHeight}));
  int strips = 0;
  for (SceneObject* object : engine.Objects()) strips += object->name() == "AdBanner";
  EXPECT_EQ(strips, 1);
  banner->Destroy();
  Frames(1);
  EXPECT_EQ(engine.Find("AdBanner"), nullptr);
}

TEST_F(AdNetworkTest, DestroyWithdrawsAnswersAndTakesDownItsShowWhichStillReportsClosing) {
  network->SetPolicy(Parsed("watch:1"));
  auto loading = InterstitialAd::Make("unit/i");
  log.Attach(*loading, "gone");
  loading->Load({});
  Seconds(0.5);
  // Destroyed halfway through the 1 s latency, with the answer still due. The next second passes
  // that due time and must stay silent.
  loading->Destroy();
  Seconds(1.0);
  EXPECT_EQ(log.Take(), Strings{});

  auto shown = InterstitialAd::Make("unit/i");
  log.Attach(*shown, "i");
  shown->Load({});
  Seconds(1.1);
  shown->Show();
  Seconds(0.5);
  // Destroyed while its overlay is up: unlike a pending load answer, the close is still reported.
  shown->Destroy();
  Seconds(0.5);
  EXPECT_EQ(log.Take(), (Strings{"i:loaded", "i:opening", "i:closed"}));
  EXPECT_EQ(engine.Find("AdOverlay"), nullptr);
}

TEST_F(AdNetworkTest, FaultsRepeatEchoAndReorderWhatAWatchedVideoRaises) {
  struct Case {
    const char* faults;
    Strings load;
    Strings duringShow;  // from the show until just after the viewer closed it
    Strings later;       // the following few seconds, the ad destroyed meanwhile
  };
  // Repeat doubles each notification on the spot, and reorder moves the close ahead of the opening
  // without losing anything. An echo is a second copy that comes later, so the copies of the
  // reward and the close fall into the last window, after Destroy.
  const Case cases[] = {
      {"none", {"r:loaded"}, {"r:opening", "r:earnedReward", "r:closed"}, {}},
      {"repeat",
       {"r:loaded", "r:loaded"},
       {"r:opening", "r:opening", "r:earnedReward", "r:earnedReward", "r:closed", "r:closed"},
       {}},
      {"reorder", {"r:loaded"}, {"r:closed", "r:opening", "r:earnedReward"}, {}},
      // The echo of the load comes during the show; every echo survives the destruction.
      {"echo",
       {"r:loaded"},
       {"r:opening", "r:loaded", "r:opening", "r:earnedReward", "r:closed"},
       {"r:earnedReward", "r:closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faults);
    network->SetPolicy(Parsed((std::string("watch:0.5,faults=") + c.faults).c_str()));
    auto ad = RewardedAd::Make("unit/r");
    log.Attach(*ad, "r");
    ad->Load({});
    Seconds(0.6);
    EXPECT_EQ(log.Take(), c.load);
    ad->Show();
    Seconds(AdNetwork::kRewardedSeconds + AdOverlay::kViewerReactionSeconds + 0.1);
    EXPECT_EQ(log.Take(), c.duringShow);
    ad->Destroy();
    // Outlasts the echo delay of the last notification, so a late copy cannot leak into the next
    // case.
    Seconds(AdPolicy::kEchoSeconds + 0.5);
    EXPECT_EQ(log.Take(), c.later);
  }
}

// The whole point of releasing at frames: the same run hears the same things at the same
// frames, however the SDK thread was scheduled.
TEST_F(AdNetworkTest, SameRunHearsTheSameNotificationsAtTheSameFrames) {
  // Frames are numbered by the loop and not by the engine, so the second run starts again from 0
  // although the engine has moved on. Each line carries its frame, which makes a notification that
  // comes one frame late a difference.
  auto run = [&] {
    network->SetPolicy(Parsed("watch:0.37,interstitial=close:0.21,faults=repeat+reorder"));
    Strings heard;
    auto rewarded = RewardedAd::Make("unit/r");
    auto interstitial = InterstitialAd::Make("unit/i");
    log.Attach(*rewarded, "r");
    log.Attach(*interstitial, "i");
    rewarded->Load({});
    interstitial->Load({});
    for (int frame = 0; frame < 900; ++frame) {
      // Both loads are answered by now: 0.21 s and 0.37 s are 12.6 and 22.2 frames.
      if (frame == 40) interstitial->Show();
      if (frame == 200) rewarded->Show();
      Frames(1);
      for (const std::string& line : log.Take()) heard.push_back(std::to_string(frame) + line);
    }
    return heard;
  };
  const Strings first = run();
  // The rewarded ad raises four notifications (loaded, opening, earnedReward, closed) and the
  // interstitial three, having no reward; repeat doubles the seven.
  EXPECT_EQ(first.size(), 14u);
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace hr::test
