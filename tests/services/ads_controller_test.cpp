// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/sdk/AdUnitConfig.h"

namespace services_test {
namespace {

// The game's log lines, shown or not (the controller switches the log off).
Strings Lines(const hr::LogCapture& capture) {
  Strings lines;
  for (const auto& line : capture.lines()) lines.push_back(line.text);
  return lines;
}

// The whole line must match, not a part of it, so a test has to spell out the full message, the
// reason from the SDK included.
bool Contains(const Strings& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

using AdsControllerTest = ServicesFixture;

TEST_F(AdsControllerTest, CreationSilencesTheLogFixesTheFrameRateAndStartsAnalyticsOnce) {
  // Make switches the object on after adding the component, and no frame has run yet, so what is
  // checked before Frames(1) comes from the creation alone.
  ads = &Make<AdsController>("AdsController");
  EXPECT_FALSE(hr::Debug::IsLogEnabled());
  EXPECT_EQ(hr::Application::targetFrameRate(), 60);
  EXPECT_EQ(hr::Analytics::initializeCalls(), 1);
  EXPECT_EQ(network->stats().initializations, 0) << "the SDK waits for the first frame";

  hr::LogCapture capture;
  Frames(1);
  EXPECT_EQ(network->stats().initializations, 1);
  const auto config = hr::AdUnitConfig::Load();
  EXPECT_EQ(ads->snapshot().adUnitId, config.ids.rewarded);
  EXPECT_EQ(ads->snapshot().interstitialId, config.ids.interstitial);
  EXPECT_EQ(ads->snapshot().bannerId, config.ids.banner);
  // The first frame begins the initialization, which takes kInitializeSeconds of game time; the
  // three loads wait until it has finished.
  EXPECT_EQ(network->stats().loads, 0);

  Seconds(hr::AdNetwork::kInitializeSeconds + 0.05);
  // Rewarded, interstitial, banner: ads are numbered in the order they are made.
  const AdsController::Snapshot requested = ads->snapshot();
  EXPECT_TRUE(requested.initialized);
  EXPECT_EQ(network->stats().loads, 3);
  EXPECT_LT(requested.rewardedAd, requested.interstitial);
  EXPECT_LT(requested.interstitial, requested.bannerView);
  EXPECT_TRUE(requested.isVideoAdLoading && requested.isLoadingInterstitial);

  Seconds(1.0);
  const AdsController::Snapshot loaded = ads->snapshot();
  EXPECT_TRUE(loaded.isRewardVideoReadyForPlay && loaded.finishLoadBanner && loaded.bannerVisible);
  EXPECT_FALSE(loaded.isVideoAdLoading || loaded.isLoadingInterstitial);
  // The list is compared whole and in order, so an extra or repeated line fails too. Three loads
  // leave two load lines here.
  EXPECT_EQ(Lines(capture),
            (Strings{"@@@@__InitializeSucess", "HandleRewardedAdLoaded event received",
                     "HandleAdLoaded event received"}));
}

TEST_F(AdsControllerTest, UnreadableAdUnitIdsAreReportedAndEveryLoadFailsWithoutHarm) {
  // The root has to change before the boot, because the ids are read in the first frame. The
  // fixture's destructor puts the default root back.
  hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "tests" / "fixtures");
  BootAndLoad();
  const AdsController::Snapshot snapshot = ads->snapshot();
  EXPECT_NE(snapshot.configError.find("cannot read the ad unit ids"), std::string::npos);
  EXPECT_FALSE(snapshot.isRewardVideoReadyForPlay || snapshot.finishLoadBanner);
  router->ShowAds(AdsType::GetKey);
  Seconds(5.0);
  EXPECT_FALSE(network->IsShowingFullScreen());
}

TEST_F(AdsControllerTest, ASecondControllerOrRouterRemovesItsOwnObjectAndTheFirstKeepsWorking) {
  BootAndLoad();
  // Make returns a reference to a component whose object is expected to be gone straight away,
  // without a frame in between, so the result must not be kept.
  Make<AdsController>("LaterAdsController");
  Make<FreeAdsUIController>("LaterRouter");
  EXPECT_EQ(engine->Find("LaterAdsController"), nullptr);
  EXPECT_EQ(engine->Find("LaterRouter"), nullptr);
  EXPECT_EQ(AdsController::mInstance.get(), ads);
  EXPECT_EQ(FreeAdsUIController::Instance.get(), router);
  EXPECT_EQ(hr::Analytics::initializeCalls(), 1);
  // One more frame gives a leftover second controller the chance to start the SDK again, which
  // would raise the count to 2.
  Frames(1);
  EXPECT_EQ(network->stats().initializations, 1);
  router->ShowAds(AdsType::GetKey);
  WatchRewarded();
  EXPECT_EQ(rewards->Take(), (Strings{"success", "reward GetKey"})) << "one router, one reward";
}

TEST_F(AdsControllerTest, RewardedVideoWatchedToItsRewardPaysThePurposeOnceOnTheMainThread) {
  BootAndLoad();
  // Declared before the connection, so it is destroyed after it: the handler writes to this vector
  // by reference.
  std::vector<AdNotice> notices;
  hr::Connection watching =
      AdsController::onNotice.Connect([&](const AdNotice& notice) { notices.push_back(notice); });
  hr::LogCapture capture;
  // Read before the show, because after the closing the controller already holds the next video
  // under another number.
  const std::uint64_t shown = ads->snapshot().rewardedAd;
  router->ShowAds(AdsType::TripleReward);
  Frames(2);
  EXPECT_TRUE(ads->snapshot().showingRewarded);
  EXPECT_EQ(hr::MasterVolume::volume(), 0.0f);

  WatchRewarded();
  EXPECT_EQ(rewards->Take(), (Strings{"success", "reward TripleReward"}));
  EXPECT_TRUE(rewards->allOnMainThread);
  EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
  const AdsController::Snapshot after = ads->snapshot();
  EXPECT_TRUE(after.isWatchFinish) << "cleared by the next show, not by the closing";
  EXPECT_TRUE(after.isVideoAdLoading) << "the next video is on its way";
  EXPECT_NE(after.rewardedAd, shown);
  EXPECT_EQ(after.rewardsPaid, 1);
  EXPECT_EQ(router->NowAdsType(), AdsType::TripleReward) << "kept after the broadcast";
  EXPECT_EQ(Lines(capture),
            (Strings{"@@@@__Show", "HandleRewardedAdOpening event received", "@@@@@_Reward1 Reward",
                     "HandleRewardedAdClosed event received"}));
  // The three are the opening, the reward and the closing of the shown video. The next video is
  // still loading at this point; its answer would add a notice with a different ad number.
  ASSERT_EQ(notices.size(), 3u);
  for (const AdNotice& notice : notices) {
    EXPECT_EQ(notice.thread, "ads-sdk") << notice.kind;
    // The notices are raised off the main thread, yet RewardLog heard its broadcasts on the main
    // thread, so the events change threads on the way to the screens.
    EXPECT_NE(notice.raisedOn, std::this_thread::get_id());
    EXPECT_TRUE(notice.handled);
    EXPECT_EQ(notice.ad, shown);
  }
  Seconds(1.1);
  EXPECT_TRUE(ads->snapshot().isRewardVideoReadyForPlay);
}

TEST_F(AdsControllerTest, PressesThatFindNoLoadedVideoAreDroppedAndNeverPayLater) {
  struct Case {
    const char* policy;
    double wait;  // from start-up to the press
    const char* line;
    int newLoads;
  };
  // In the first case the press at 0.5 s comes ahead of the load's answer. In the second, 1.0 s is
  // enough for start-up and the failed answer, so the press finds no request under way and makes
  // one.
  const Case cases[] = {
      {"watch:3", 0.5, "@@@@__加载RewardAds中", 0},       // still loading: only the purpose changes
      {"rewarded=nofill:0.2", 1.0, "@@@@__请求广告", 1},  // the load failed: a new request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.policy);
    SetPolicy(c.policy);
    Boot();
    Seconds(c.wait);
    // Counted after the wait, so that the loads of the start-up stay out of the difference checked
    // below.
    const int loads = network->stats().loads;
    hr::LogCapture capture;
    router->ShowAds(AdsType::StoreGetCoin);
    EXPECT_EQ(Lines(capture), Strings{c.line});
    EXPECT_EQ(router->NowAdsType(), AdsType::StoreGetCoin);
    EXPECT_EQ(network->stats().loads - loads, c.newLoads);
    // Ten seconds let the slow video of the first case finish loading. The show count must still
    // be 0: a dropped press changes the purpose but is not kept as a show to be made later.
    Seconds(10.0);
    EXPECT_EQ(network->stats().shows, 0);
    EXPECT_EQ(rewards->Take(), Strings{});
    // Both must go before the next round boots: a second controller or router removes its own
    // object, which would leave ads and router pointing at destroyed components.
    engine->DestroyNow(ads->sceneObject());
    engine->DestroyNow(router->sceneObject());
  }
}

TEST_F(AdsControllerTest, TheLaterOfTwoPressesSetsThePurposeThatIsPaid) {
  SetPolicy("watch:2");
  Boot();
  Seconds(0.5);
  router->ShowAds(AdsType::TripleReward);  // dropped: still loading
  // The first press, 0.5 s after the boot, set TripleReward and showed nothing. At 2.5 s the video
  // has loaded, and the second press replaces the purpose before it shows, so the single reward is
  // for OrnamentUnlock.
  Seconds(2.0);
  router->ShowAds(AdsType::OrnamentUnlock);
  WatchRewarded();
  EXPECT_EQ(rewards->Take(), (Strings{"success", "reward OrnamentUnlock"}));
}

TEST_F(AdsControllerTest, ClosedBeforeItsRewardBroadcastsNothingRestoresTheSoundAndLoadsAgain) {
  SetPolicy("close:0.5");
  BootAndLoad();
  const int loads = network->stats().loads;
  const std::uint64_t shown = ads->snapshot().rewardedAd;
  router->ShowAds(AdsType::GetKey);
  Frames(2);
  EXPECT_EQ(hr::MasterVolume::volume(), 0.0f);
  // This waits the full length of a video plus 0.8 s although the viewer closes early; the time
  // left over lets the replacement load, as the last check expects.
  WatchRewarded();
  EXPECT_EQ(rewards->Take(), Strings{});
  EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
  EXPECT_EQ(network->stats().loads, loads + 1);
  EXPECT_NE(ads->snapshot().rewardedAd, shown);
  EXPECT_TRUE(ads->snapshot().isRewardVideoReadyForPlay) << "the next one has loaded";
}

TEST_F(AdsControllerTest, AFailedShowKeepsTheReadyFlagBroadcastsNothingAndTheNextPressLoads) {
  SetPolicy("fail:0.5");
  BootAndLoad();
  hr::LogCapture capture;
  router->ShowAds(AdsType::GetKey);
  Frames(2);
  const AdsController::Snapshot failed = ads->snapshot();
  EXPECT_FALSE(failed.isVideoAdLoading);
  // The ready flag alone does not tell whether a video can be shown: it stays true for the spent
  // ad, and the next press still ends in a request.
  EXPECT_TRUE(failed.isRewardVideoReadyForPlay);
  EXPECT_TRUE(Contains(Lines(capture),
                       "HandleRewardedAdFailedToShow event received with message: The ad failed "
                       "to show"));
  EXPECT_EQ(rewards->Take(), Strings{});
  EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
  capture.Clear();
  router->ShowAds(AdsType::GetKey);  // the SDK no longer reports the spent ad loaded
  EXPECT_EQ(Lines(capture), Strings{"@@@@__请求广告"});
}

TEST_F(AdsControllerTest, LoadedInterstitialShowsWhenTheDrawReachesTheThreshold) {
  struct Case {
    int rata;
    int draw;
    bool shown;
  };
  // An interstitial shows when the draw is at least the threshold: with 500, a draw of 499 is
  // refused and 500 passes. Threshold 0 accepts even a draw of 0, while 1001 refuses 1000.
  const Case cases[] = {
      {500, 499, false}, {500, 500, true}, {500, 1000, true}, {0, 0, true}, {1001, 1000, false},
  };
  BootAndLoad();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rata " << c.rata << " draw " << c.draw);
    const std::uint64_t stored = ads->snapshot().interstitial;
    ASSERT_TRUE(ads->StoredAd(hr::AdFormat::Interstitial)->IsLoaded());
    hr::Random::Script({c.draw});
    ads->ShowInterstitial(c.rata);
    // The scripted draw is used up even when the ad is not shown, so every round has to script its
    // own.
    EXPECT_EQ(hr::Random::ScriptedLeft(), 0u);
    Frames(2);
    EXPECT_EQ(network->IsShowingFullScreen(), c.shown);
    EXPECT_EQ(hr::MasterVolume::volume(), c.shown ? 0.0f : 1.0f);
    if (!c.shown) {
      EXPECT_TRUE(ads->StoredAd(hr::AdFormat::Interstitial)->IsLoaded()) << "waits for a call";
      continue;
    }
    WatchInterstitial();
    EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
    ads->ShowInterstitial(c.rata);  // the spent one is replaced; nothing shows now
    EXPECT_NE(ads->snapshot().interstitial, stored);
    // Time for the replacement to load, as the check at the top of the next round needs. After a
    // refused draw the same ad simply serves the next round.
    Seconds(1.1);
  }
}

TEST_F(AdsControllerTest, InterstitialCallsRequestOnlyWhenNoRequestIsUnderWay) {
  SetPolicy("watch,interstitial=nofill");
  BootAndLoad();
  hr::LogCapture capture;
  const int loads = network->stats().loads;
  EXPECT_FALSE(ads->snapshot().isLoadingInterstitial);
  // Threshold 0 would let even a draw of 0 through, so it is the missing ad that keeps anything
  // from showing here.
  ads->ShowInterstitial(0);  // after a failed load: a new request, nothing shown
  EXPECT_EQ(network->stats().loads, loads + 1);
  ads->ShowInterstitial(0);  // while it is under way: nothing at all
  EXPECT_EQ(network->stats().loads, loads + 1);
  Seconds(1.1);
  // One line for two calls: the capture began after the first load had failed, and the second call
  // added no request that could fail.
  EXPECT_EQ(Lines(capture),
            Strings{"HandleFailedToReceiveAd event received with message: No fill"});
  EXPECT_EQ(network->stats().shows, 0);
}

// A failed show never closes: the next call must still find the spent interstitial and ask
// for a new one, every time, rather than wait for a closing that never comes.
TEST_F(AdsControllerTest, AfterAFailedInterstitialShowTheNextCallRequestsANewOne) {
  SetPolicy("watch,interstitial=fail:0.5");
  BootAndLoad();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(ads->StoredAd(hr::AdFormat::Interstitial)->IsLoaded());
    hr::Random::Script({1000});
    ads->ShowInterstitial(0);
    Frames(2);
    EXPECT_FALSE(network->IsShowingFullScreen());
    EXPECT_EQ(hr::MasterVolume::volume(), 1.0f);
    // Taken after the failed show, when the spent ad is still the stored one; the next call has to
    // put a different number in its place.
    const std::uint64_t stored = ads->snapshot().interstitial;
    const int loads = network->stats().loads;
    ads->ShowInterstitial(0);
    EXPECT_EQ(network->stats().loads, loads + 1);
    EXPECT_NE(ads->snapshot().interstitial, stored);
    Seconds(0.6);
  }
  // One failure for each of the three rounds: the second call in a round asks for an ad and does
  // not try to show the spent one.
  EXPECT_EQ(network->stats().failedShows, 3);
}

TEST_F(AdsControllerTest, SoundAfterEitherKindOfAdFollowsTheMusicSwitch) {
  struct Case {
    bool music;
    bool rewarded;
  };
  const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  BootAndLoad();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "music " << c.music << " rewarded " << c.rewarded);
    SetMusic(c.music);
    // Each round starts at the volume that fits its music switch. With music on, the check during
    // the ad proves the muting; with music off, the check after it proves that closing does not
    // turn the sound up.
    hr::MasterVolume::setVolume(c.music ? 1.0f : 0.0f);
    if (c.rewarded) {
      router->ShowAds(AdsType::GetKey);
    } else {
      hr::Random::Script({1000});
      ads->ShowInterstitial(0);
    }
    Frames(2);
    EXPECT_EQ(hr::MasterVolume::volume(), 0.0f);
    c.rewarded ? WatchRewarded() : WatchInterstitial();
    EXPECT_EQ(hr::MasterVolume::volume(), c.music ? 1.0f : 0.0f);
    // A rewarded video is replaced when it closes, but an interstitial is replaced by the next
    // call, so the test makes that call for the rounds that follow.
    if (!c.rewarded) ads->ShowInterstitial(0);  // the next one
    Seconds(1.1);
  }
}

TEST_F(AdsControllerTest, FailingBannerIsAskedForAgainEveryTwentySecondsUntilOneLoads) {
  SetPolicy("watch,banner=nofill:0");
  std::vector<double> failures;
  hr::Connection watching = AdsController::onNotice.Connect([&](const AdNotice& notice) {
    if (notice.format == "banner" && notice.kind == "failedToLoad")
      failures.push_back(hr::Time::time());
  });
  Boot();
  // The first failure comes within the first second, and the retries follow about 20, 40 and 60 s
  // after it, which makes four by 61 s. The next is due about 80 s after the first.
  Seconds(61.0);
  ASSERT_EQ(failures.size(), 4u) << "the first failure and three retries";
  for (std::size_t i = 1; i < failures.size(); ++i) {
    // Measured from the first failure, not from the one before, so delays may not add up: the
    // third retry must fall between 60.0 and 60.1 s.
    EXPECT_GE(failures[i] - failures[0], 20.0 * static_cast<double>(i));
    EXPECT_LT(failures[i] - failures[0], 20.0 * static_cast<double>(i) + 0.1);
  }
  SetPolicy("watch:0");
  // The run goes from 61 to 81 s and so takes in the retry due at about 80 s, the first one made
  // under the new policy.
  Seconds(20.0);
  EXPECT_TRUE(ads->snapshot().bannerVisible);
  const int loads = network->stats().loads;
  // Five retry periods pass without a new load, so the repeating request has ended with the first
  // success.
  Seconds(100.0);
  EXPECT_EQ(network->stats().loads, loads) << "a loaded banner stays";
  EXPECT_EQ(failures.size(), 4u);
}

}  // namespace
}  // namespace services_test
