// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/sdk/AdEventArgs.h"
#include "platform/sdk/AdNotification.h"
#include "platform/sdk/AdPolicy.h"
#include "platform/sdk/AdUnitConfig.h"
#include "platform/sdk/SdkThread.h"

namespace hr {

class Ad;
class AdOverlay;
class BannerView;

// The simulated advertising network, installed in the engine like any system. Ads made by the
// game reach it through the live engine. It answers loads after the policy's latency, shows
// full-screen ads as an overlay and banners as a strip, and raises every notification on its
// own thread (see SdkThread for when). The policy decides fill, latency and, headless, what
// the viewer of a shown ad does; the faults make it misbehave the way real networks do.
//
// The interstitial unit's frequency cap is the network's, as on a real one: while it holds (for
// a while after any full-screen ad closed, and through a fresh install's first play) the
// network has nothing to show, so an interstitial load finds no fill and a fill taken before a
// full-screen ad closed is taken back. Rewarded videos, which the player asks for, are never
// capped. The policy's cap=off lifts it.
class AdNetwork final : public EngineSystem {
 public:
  static constexpr double kInitializeSeconds = 0.25;  // from Initialize to its completion
  static constexpr const char* kRewardType = "Reward";
  static constexpr double kRewardAmount = 1.0;
  static constexpr int kBannerSortingOrder = 29000;  // over the game, under full-screen ads
  static constexpr std::size_t kMaxUnitIdLength = 128;
  static constexpr float kRewardedSeconds = 5.0f;      // countdown of a rewarded video
  static constexpr float kInterstitialSeconds = 3.0f;  // countdown of an interstitial
  // The save's count of a fresh install's play, up to the cap's first stretch.
  static constexpr const char* kPlaySecondsKey = "AdsPlaySeconds";

  struct Options {
    AdPolicy policy = AdPolicy::Default(true);
    // Fixed-frame runs: notifications reach the game at the same frames every run.
    bool deterministic = true;
    std::chrono::microseconds jitter{0};  // see SdkThread::Options
    // Countdowns of shown ads; tests shorten them.
    float rewardedSeconds = kRewardedSeconds;
    float interstitialSeconds = kInterstitialSeconds;
    // The interstitial unit's frequency cap; none: every load may fill.
    std::optional<AdUnitConfig::FrequencyCap> frequencyCap = {};
  };
  // What has happened so far, for the state dump.
  struct Stats {
    int initializations = 0;
    int loads = 0;
    int shows = 0;  // full-screen ads that went up
    int failedShows = 0;
    int closes = 0;
    int rewardsEarned = 0;  // countdowns of rewarded videos that ran out
  };
  using InitializeCallback = std::function<void(const AdEventArgs& status)>;

  AdNetwork();
  explicit AdNetwork(Options options);
  ~AdNetwork() override;

  // The network of the live engine, or nullptr.
  static AdNetwork* Find();
  // Starts the SDK; the completion is raised on the SDK thread. False without a network.
  static bool Initialize(InitializeCallback onComplete);

  const AdPolicy& policy() const { return policy_; }
  // From the next request or show on; answers on their way keep their time.
  void SetPolicy(const AdPolicy& policy);

  // --- Observation, on the main thread. ---
  Signal<const Ad&> onShown;                    // an overlay went up, or a banner became visible
  Signal<const Ad&, bool /*earned*/> onClosed;  // an overlay was taken down
  // The ad whose overlay covers the screen, or nullptr. While one does, it takes every click.
  const Ad* showing() const;
  bool IsShowingFullScreen() const { return showing() != nullptr; }
  const Stats& stats() const { return stats_; }
  SdkThread& thread() { return thread_; }

  void PollInput(Engine& engine) override;  // releases what is due by this frame

 private:
  friend class Ad;
  friend class RewardedAd;
  friend class InterstitialAd;
  friend class BannerView;
  friend class AdOverlay;

  struct Held {
    AdNotification kind;
    AdEventArgs args;
  };

  void Load(const std::shared_ptr<Ad>& ad);
  void Show(const std::shared_ptr<Ad>& ad);
  void Destroy(const std::shared_ptr<Ad>& ad);
  void ShowBanner(BannerView& banner);
  void HideBanner(BannerView& banner);
  void OnCountdownDone(const std::shared_ptr<Ad>& ad);
  void OnOverlayClosed(const std::shared_ptr<Ad>& ad, bool earned);

  // Schedules a notification `delay` seconds from now, with the faults of the policy.
  void Notify(const std::shared_ptr<Ad>& ad, AdNotification kind, AdEventArgs args,
              double delay = 0.0);
  // Under the reorder fault, a show's opening and reward wait for its closing.
  void NotifyDuringShow(const std::shared_ptr<Ad>& ad, AdNotification kind, AdEventArgs args);
  void Schedule(SdkThread::Owner owner, double due, const std::shared_ptr<Ad>& ad,
                AdNotification kind, const AdEventArgs& args);
  void FailShow(const std::shared_ptr<Ad>& ad, const char* message);
  float ShowSeconds(const Ad& ad) const;
  // Whether the frequency cap holds a load of this ad back now.
  bool CapHolds(const Ad& ad);
  bool InFirstPlay(double now);
  // A full-screen ad closed: fills of other interstitials fall under the cap's new stretch.
  void TakeBackFills(const Ad& closed);
  void AssertMainThread() const;

  AdPolicy policy_;
  float rewardedSeconds_;
  float interstitialSeconds_;
  Stats stats_;
  std::optional<AdUnitConfig::FrequencyCap> cap_;
  std::optional<double> playBefore_;  // seconds, from the save; read at the first capped load
  bool firstPlayOver_ = false;
  std::optional<double> lastFullScreenClosedAt_;  // unscaled seconds
  std::vector<std::weak_ptr<Ad>> interstitialFills_;
  Ref<AdOverlay> overlay_;
  std::map<std::uint64_t, std::vector<Held>> held_;  // by ad serial
  std::thread::id mainThread_;
  SdkThread thread_;  // last: stopped first, before anything it might still reach
};

}  // namespace hr
