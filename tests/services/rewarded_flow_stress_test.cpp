// SPDX-License-Identifier: MIT
// Thousands of rewarded flows against the real SDK thread, with random latencies, random
// viewers and injected repeats, echoes and reorderings, while the SDK thread sleeps at random
// between notifications. Built and run under ThreadSanitizer by the tsan preset.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ServicesFixture.h"

namespace services_test {
namespace {

constexpr int kFlows = 3000;
constexpr float kFrameSeconds = 0.1f;  // big frames: many flows in little time
constexpr float kShowSeconds = 0.3f;   // shortened countdowns
// A flow that has not settled in this much wall time has hung. The SDK thread answers in its
// own time, so an optimised main loop can run any number of frames before it does: the wait
// is for the answer, never for a count of frames.
constexpr std::chrono::seconds kMaxWaitPerStep{60};
constexpr double kMaxLatency = 0.4;  // seconds

// What the screens were paid, with the thread that paid.
class PaidLog final {
 public:
  PaidLog() {
    EventCenter::AddListener(EGameEvent::eGameEvent_AdsWatchFinishGetReward,
                             Callback<AdsType>(*this, &PaidLog::OnReward));
  }
  void OnReward(AdsType type) {
    paid.push_back(type);
    offMainThread += std::this_thread::get_id() != mainThread;
  }
  std::vector<AdsType> paid;
  int offMainThread = 0;
  const std::thread::id mainThread = std::this_thread::get_id();
};

class RewardedFlowStress : public ServicesFixture,
                           public ::testing::WithParamInterface<bool /*deterministic*/> {
 protected:
  RewardedFlowStress()
      : ServicesFixture({.deterministic = GetParam(),
                         .jitter = std::chrono::microseconds(GetParam() ? 0 : 40),
                         .rewardedSeconds = kShowSeconds,
                         .interstitialSeconds = kShowSeconds}) {}

  // Runs frames until `done`; false if it did not come within the wall-time bound.
  template <class Done>
  bool FramesUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kMaxWaitPerStep;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine->Tick(kFrameSeconds);
      if (!GetParam()) std::this_thread::yield();  // let the SDK thread in now and then
    }
    return true;
  }
  // Every notification raised and handled: nothing pending, nothing being raised, nothing
  // waiting in the main-thread queue.
  bool Settled() { return network->thread().idle() && engine->mainThread().Pending() == 0; }

  hr::AdPolicy RandomPolicy(std::mt19937& random) {
    std::uniform_real_distribution<double> latency(0.0, kMaxLatency);
    std::bernoulli_distribution coin(0.5);
    hr::AdPolicy policy;
    policy.rewarded = {coin(random) ? hr::AdOutcome::Watch : hr::AdOutcome::Close, latency(random)};
    policy.interstitial = {hr::AdOutcome::Watch, latency(random)};
    policy.banner = {hr::AdOutcome::NoFill, latency(random)};
    policy.faults = {.repeat = coin(random), .echo = coin(random), .reorder = coin(random)};
    return policy;
  }
};

TEST_P(RewardedFlowStress, NoRewardIsLostDoubledOrPaidOffTheMainThread) {
  PaidLog log;
  BootAndLoad();
  std::mt19937 random(20261223);
  const AdsType purposes[] = {AdsType::TripleReward, AdsType::OrnamentUnlock, AdsType::GetKey,
                              AdsType::StoreGetCoin, AdsType::FailGame};
  std::vector<AdsType> expected;
  int shows = 0;
  for (int flow = 0; flow < kFlows; ++flow) {
    SCOPED_TRACE(flow);
    const hr::AdPolicy policy = RandomPolicy(random);
    network->SetPolicy(policy);
    ASSERT_TRUE(FramesUntil([&] { return ads->snapshot().isRewardVideoReadyForPlay; }));
    const AdsType purpose = purposes[random() % std::size(purposes)];
    if (random() % 4 == 0) router->ShowAds(purposes[random() % std::size(purposes)]);  // replaced
    router->ShowAds(purpose);
    ASSERT_TRUE(network->IsShowingFullScreen());
    ++shows;
    if (random() % 3 == 0) {
      hr::Random::Script({1000});
      ads->ShowInterstitial(0);  // refused by the network while the video covers the screen
    }
    ASSERT_TRUE(FramesUntil([&] { return !network->IsShowingFullScreen() && Settled(); }));
    if (policy.rewarded.outcome == hr::AdOutcome::Watch) expected.push_back(purpose);
    ASSERT_EQ(log.paid.size(), expected.size())
        << "after a " << hr::AdOutcomeName(policy.rewarded.outcome);
    ASSERT_EQ(hr::MasterVolume::volume(), 1.0f);
  }
  EXPECT_EQ(log.paid, expected);
  EXPECT_EQ(log.offMainThread, 0);
  EXPECT_EQ(network->stats().shows, shows);
  EXPECT_EQ(ads->snapshot().rewardsPaid, static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Sdk, RewardedFlowStress, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Deterministic" : "Free"; });

}  // namespace
}  // namespace services_test
