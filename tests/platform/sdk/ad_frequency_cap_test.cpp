// SPDX-License-Identifier: MIT
// The interstitial unit's frequency cap, as the simulated network keeps it: no fill through a
// fresh install's first play and for a while after any full-screen ad closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SdkTestSupport.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"

namespace hr::test {
namespace {

constexpr AdUnitConfig::FrequencyCap kCap{.afterLastAdSeconds = 10.0, .firstPlaySeconds = 5.0};

class AdFrequencyCapTest : public ::testing::Test {
 protected:
  AdFrequencyCapTest() {
    Debug::SetConsoleEnabled(false);
    Screen::Reset();
    previous = Preferences::Bind(prefs);
  }
  ~AdFrequencyCapTest() override {
    engine.reset();
    Preferences::Bind(previous);
    Debug::SetConsoleEnabled(true);
  }
  // A game starting, with the save as it is.
  void Start(const char* policy = "watch:0.5") {
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->Install<UiSystem>();
    network = &engine->Install<AdNetwork>(
        AdNetwork::Options{.policy = *AdPolicy::Parse(policy).policy, .frequencyCap = kCap});
  }
  void Seconds(double seconds) {
    engine->RunFrames(static_cast<int>(seconds / Time::kFixedStep + 0.5));
  }
  // What a load of this format is answered, in full.
  template <class T>
  std::shared_ptr<T> Load(const std::string& label) {
    auto ad = T::Make("unit/" + label);
    log.Attach(*ad, label);
    ad->Load({});
    Seconds(0.6);
    return ad;
  }
  // A rewarded video watched to its end and closed.
  void WatchVideo() {
    auto video = Load<RewardedAd>("r");
    video->Show();
    Seconds(AdNetwork::kRewardedSeconds + AdOverlay::kViewerReactionSeconds + 0.2);
    ASSERT_FALSE(network->IsShowingFullScreen());
    log.Take();
  }

  NotificationLog log;
  std::shared_ptr<MemoryPrefsStore> prefs = std::make_shared<MemoryPrefsStore>();
  std::shared_ptr<PrefsStore> previous;
  std::unique_ptr<Engine> engine;
  AdNetwork* network = nullptr;
};

TEST_F(AdFrequencyCapTest, AFreshInstallsFirstPlayHasNoInterstitialsAcrossLaunches) {
  Start();
  Load<InterstitialAd>("i");
  Load<RewardedAd>("r");
  EXPECT_EQ(log.Take(), (Strings{"i:failedToLoad(No fill)", "r:loaded"}))
      << "a video the player asks for is never capped";
  Seconds(2.0);
  Load<InterstitialAd>("i");  // at 2.6 s of play, which the save keeps
  EXPECT_EQ(log.Take(), Strings{"i:failedToLoad(No fill)"});
  // Launched again: the stretch goes on from there rather than starting over.
  Start();
  Load<InterstitialAd>("i");
  EXPECT_EQ(log.Take(), Strings{"i:failedToLoad(No fill)"});
  Seconds(2.0);
  Load<InterstitialAd>("i");
  EXPECT_EQ(log.Take(), Strings{"i:loaded"});
  // Once over, it stays over.
  Start();
  Load<InterstitialAd>("i");
  EXPECT_EQ(log.Take(), Strings{"i:loaded"});
}

TEST_F(AdFrequencyCapTest,
       AfterAFullScreenAdNoInterstitialFillsForAWhileAndAWaitingOneIsTakenBack) {
  prefs->SetFloat(AdNetwork::kPlaySecondsKey, 60.0f);  // past the first play
  Start();
  auto waiting = Load<InterstitialAd>("waiting");
  ASSERT_TRUE(waiting->IsLoaded());
  WatchVideo();
  EXPECT_FALSE(waiting->IsLoaded()) << "the cap leaves the network nothing to show";
  Load<InterstitialAd>("i");
  EXPECT_EQ(log.Take(), Strings{"i:failedToLoad(No fill)"});
  Seconds(kCap.afterLastAdSeconds - 1.5);
  Load<InterstitialAd>("i");
  EXPECT_EQ(log.Take(), Strings{"i:failedToLoad(No fill)"});
  Seconds(1.0);
  auto later = Load<InterstitialAd>("i");
  EXPECT_EQ(log.Take(), Strings{"i:loaded"});
  // An interstitial's own closing starts the stretch too.
  later->Show();
  Seconds(AdNetwork::kInterstitialSeconds + AdOverlay::kViewerReactionSeconds + 0.2);
  log.Take();
  Load<InterstitialAd>("i");
  EXPECT_EQ(log.Take(), Strings{"i:failedToLoad(No fill)"});
}

TEST_F(AdFrequencyCapTest, WithTheCapOffEveryLoadFills) {
  Start("watch:0.5,cap=off");
  auto waiting = Load<InterstitialAd>("waiting");
  EXPECT_EQ(log.Take(), Strings{"waiting:loaded"});
  WatchVideo();
  EXPECT_TRUE(waiting->IsLoaded());
  Load<InterstitialAd>("i");
  EXPECT_EQ(log.Take(), Strings{"i:loaded"});
  EXPECT_FALSE(prefs->HasKey(AdNetwork::kPlaySecondsKey)) << "nothing counted, nothing stored";
}

}  // namespace
}  // namespace hr::test
