// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/RewardedAd.h"

namespace services_test {
namespace {

using AdsFaultsTest = ServicesFixture;

// A network that repeats, echoes and reorders what it raises: every flow still pays what it
// earned exactly once and leaves the sound as the music switch says.
TEST_F(AdsFaultsTest, MisbehavingNetworkNeverPaysTwicePaysForNothingOrLeavesTheGameMuted) {
  struct Case {
    const char* policy;
    Strings paid;
  };
  const Case cases[] = {
      {"watch:0.5,faults=repeat", {"success", "reward GetKey"}},
      {"watch:0.5,faults=echo", {"success", "reward GetKey"}},
      {"watch:0.5,faults=reorder", {"success", "reward GetKey"}},
      {"watch:0.5,faults=repeat+echo+reorder", {"success", "reward GetKey"}},
      {"close:0.5,faults=repeat+echo+reorder", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    SetPolicy(c.policy);
    BootAndLoad();
    Seconds(hr::AdPolicy::kEchoSeconds);  // the echoes of the start-up have passed
    router->ShowAds(AdsType::GetKey);
    WatchRewarded();
    Seconds(hr::AdPolicy::kEchoSeconds + 0.5);
    EXPECT_EQ(rewards->Take(), c.paid);
    EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
    hr::Random::Script({1000});
    ads->ShowInterstitial(0);
    WatchInterstitial();
    Seconds(hr::AdPolicy::kEchoSeconds + 0.5);
    EXPECT_EQ(hr::MasterVolume::volume(), 1.0f) << "after the interstitial";
    EXPECT_EQ(network->stats().shows, 2);
    EXPECT_FALSE(network->IsShowingFullScreen());
    // Start afresh: a new controller on a new engine.
    engine.reset();
    engine = std::make_unique<hr::Engine>();
    engine->Install<hr::UiSystem>();
    network = &engine->Install<hr::AdNetwork>();
  }
}

TEST_F(AdsFaultsTest, RepeatedBannerFailuresDoNotMultiplyTheRetries) {
  SetPolicy("watch,banner=nofill:0,faults=repeat+echo");
  int bannerLoads = 0;
  hr::Connection watching = AdsController::onNotice.Connect([&](const AdNotice& notice) {
    if (notice.format == "banner" && notice.kind == "failedToLoad" && notice.handled) ++bannerLoads;
  });
  Boot();
  Seconds(45.0);
  EXPECT_EQ(bannerLoads, 3) << "the first load and two retries";
}

// Notifications raised by hand, the way a broken network might send them, around a real show
// that nobody closes. The stored ads are the senders.
TEST_F(AdsFaultsTest, HandRaisedSequencesCountOnlyForTheShowUnderWay) {
  using enum hr::AdNotification;
  struct Case {
    const char* name;
    bool show;                                 // the player presses first
    std::vector<hr::AdNotification> injected;  // raised by the shown (or stored) ad
    Strings paid;
    float volume;
  };
  const Case cases[] = {
      {"earned and closed without a show", false, {EarnedReward, Closed}, {}, 1.0f},
      {"earned after closed", true, {Closed, EarnedReward}, {"success", "reward FailGame"}, 1.0f},
      {"closed twice, earned twice",
       true,
       {EarnedReward, Closed, Closed, EarnedReward},
       {"success", "reward FailGame"},
       1.0f},
      {"opening after closed", true, {Closed, Opening}, {}, 1.0f},
      {"failed to show after opening", true, {FailedToShow}, {}, 1.0f},
      {"opened and never closed", true, {}, {}, 0.0f},
  };
  SetPolicy("manual:0.5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BootAndLoad();
    const std::shared_ptr<hr::Ad> ad = ads->StoredAd(hr::AdFormat::Rewarded);
    if (c.show) router->ShowAds(AdsType::FailGame);
    Frames(2);  // the real opening, when shown
    for (hr::AdNotification kind : c.injected) ad->Raise(kind, {});
    Frames(1);
    EXPECT_EQ(rewards->Take(), c.paid);
    EXPECT_EQ(hr::MasterVolume::volume(), c.volume);
    engine.reset();
    hr::MasterVolume::setVolume(1.0f);
    engine = std::make_unique<hr::Engine>();
    engine->Install<hr::UiSystem>();
    network = &engine->Install<hr::AdNetwork>();
    SetPolicy("manual:0.5");
  }
}

// Asked for again while a video plays, the controller once loaded and showed a second one,
// which the network refused: the video on the screen then paid nothing and left the game
// muted. The one on the screen pays, once, for the latest purpose the router recorded.
TEST_F(AdsFaultsTest, RequestsDuringAShowLeaveTheShowUnderWay) {
  BootAndLoad();
  router->ShowAds(AdsType::GetKey);
  Frames(5);
  router->ShowAds(AdsType::FailGame);
  Seconds(network->policy().rewarded.latency + 0.1);
  router->ShowAds(AdsType::FailGame);
  WatchRewarded();
  EXPECT_EQ(rewards->Take(), (Strings{"success", "reward FailGame"}));
  EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
  EXPECT_EQ(network->stats().failedShows, 0);
}

// A video refused while an interstitial was up stayed loaded and was shown again; the echo of
// the refusal then ended that second show, which paid nothing. Found by the ad fuzzer.
TEST_F(AdsFaultsTest, AVideoWhoseShowWasRefusedIsNotShownAgain) {
  SetPolicy("watch:0.5,interstitial=close:0.5,faults=echo");
  BootAndLoad();
  Seconds(hr::AdPolicy::kEchoSeconds);
  hr::Random::Script({1000});
  ads->ShowInterstitial(0);
  router->ShowAds(AdsType::GetKey);                  // refused: the interstitial is up
  Seconds(hr::AdOverlay::kViewerSkipSeconds + 0.2);  // skipped, before the refusal's echo
  ASSERT_FALSE(network->IsShowingFullScreen());
  router->ShowAds(AdsType::GetKey);  // a new video loads
  Seconds(0.6);
  router->ShowAds(AdsType::GetKey);
  WatchRewarded();
  Seconds(hr::AdPolicy::kEchoSeconds);
  EXPECT_EQ(rewards->Take(), (Strings{"success", "reward GetKey"}));
  EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
  EXPECT_EQ(network->stats().shows, 2) << "the interstitial and the new video";
}

TEST_F(AdsFaultsTest, LateAnswersOfAReplacedAdAreSetAside) {
  BootAndLoad();
  const std::shared_ptr<hr::Ad> shown = ads->StoredAd(hr::AdFormat::Rewarded);
  router->ShowAds(AdsType::GetKey);
  WatchRewarded();
  ASSERT_EQ(rewards->Take(), (Strings{"success", "reward GetKey"}));
  // The next video is loading; the spent one answers again.
  std::vector<AdNotice> notices;
  hr::Connection watching =
      AdsController::onNotice.Connect([&](const AdNotice& notice) { notices.push_back(notice); });
  for (hr::AdNotification kind : {hr::AdNotification::Loaded, hr::AdNotification::Opening,
                                  hr::AdNotification::EarnedReward, hr::AdNotification::Closed})
    shown->Raise(kind, {});
  Frames(1);
  const AdsController::Snapshot snapshot = ads->snapshot();
  EXPECT_FALSE(snapshot.isRewardVideoReadyForPlay);
  EXPECT_TRUE(snapshot.isVideoAdLoading);
  EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
  EXPECT_EQ(rewards->Take(), Strings{});
  ASSERT_EQ(notices.size(), 4u);
  for (const AdNotice& notice : notices) {
    EXPECT_FALSE(notice.handled) << notice.kind;
    EXPECT_EQ(notice.thread, "main") << "raised by hand here";
  }
  Seconds(1.1);
  EXPECT_TRUE(ads->snapshot().isRewardVideoReadyForPlay) << "the real answer still counts";
}

}  // namespace
}  // namespace services_test
