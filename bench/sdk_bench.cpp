// SPDX-License-Identifier: MIT
// The simulated advertising SDK as the main thread pays for it: one notification brought from
// the SDK thread to its handler, the frame's hand-over to the SDK thread, and a whole rewarded
// flow in simulated time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "common/EventCenter.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/storage/Assets.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UiSystem.h"
#include "services/AdsController.h"
#include "services/FreeAdsUIController.h"

namespace {

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;

constexpr int kBatch = 64;            // notifications per timed drain
constexpr int kMaxFlowFrames = 5000;  // a flow that takes longer has hung

// The ads controller and the router on a deterministic network, started and loaded.
struct Game {
  Game() {
    hr::Debug::SetConsoleEnabled(false);
    hr::Preferences::Bind(std::make_shared<hr::MemoryPrefsStore>());
    hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
    engine.Install<hr::UiSystem>();
    network = &engine.Install<hr::AdNetwork>();
    ads = &Make<AdsController>("AdsController");
    router = &Make<FreeAdsUIController>("FreeAdsUIController");
    engine.RunFrames(120);
  }
  template <class T>
  T& Make(const char* name) {
    return engine.CreateSceneObject(name).Add<T>();
  }

  hr::Engine engine;
  hr::AdNetwork* network = nullptr;
  AdsController* ads = nullptr;
  FreeAdsUIController* router = nullptr;
};

// The main thread's part of a notification: the drain of the queue, the hop into the
// controller's handler and the handler itself (a repeated load answer, which it sets aside).
void BM_NotificationToHandler(benchmark::State& state) {
  Game game;
  const std::shared_ptr<hr::Ad> interstitial = game.ads->StoredAd(hr::AdFormat::Interstitial);
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) interstitial->Raise(hr::AdNotification::Loaded, {});
    const auto start = std::chrono::steady_clock::now();
    game.engine.mainThread().Drain();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_NotificationToHandler)->UseManualTime();

// A frame's hand-over to the SDK thread: the release, and in deterministic mode the wait for
// the thread to raise what is due (range(0) notifications; 0: nothing due, no wake-up).
void BM_ReleaseToSdkThread(benchmark::State& state) {
  hr::SdkThread thread({.deterministic = true});
  double now = 0.0;
  std::int64_t raised = 0;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < state.range(0); ++i) thread.Schedule(0, now, [&] { ++raised; });
    now += 1.0 / 60.0;
    thread.Release(now);
  }
  benchmark::DoNotOptimize(raised);
  state.SetItemsProcessed(state.iterations() * std::max<std::int64_t>(1, state.range(0)));
}
BENCHMARK(BM_ReleaseToSdkThread)->Arg(0)->Arg(1)->Arg(8);

// One rewarded flow, press to reward and the next video loaded, at 60 frames a second of
// simulated time; "frames" counts the frames of a flow.
void BM_RewardedFlowSimulated(benchmark::State& state) {
  Game game;
  int paid = 0;
  struct Counter {
    int* paid;
    void OnReward(AdsType) { ++*paid; }
  } counter{&paid};
  EventCenter::AddListener(EGameEvent::eGameEvent_AdsWatchFinishGetReward,
                           Callback<AdsType>(counter, &Counter::OnReward));
  std::int64_t frames = 0;
  for (auto _ : state) {
    const int before = paid;
    game.router->ShowAds(AdsType::TripleReward);
    for (int frame = 0; frame < kMaxFlowFrames; ++frame) {
      if (paid > before && game.ads->snapshot().isRewardVideoReadyForPlay) break;
      game.engine.Tick();
      ++frames;
    }
    if (paid == before) state.SkipWithError("the flow never paid");
  }
  EventCenter::RemoveAllListener(EGameEvent::eGameEvent_AdsWatchFinishGetReward);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RewardedFlowSimulated)->Unit(benchmark::kMillisecond);

}  // namespace
