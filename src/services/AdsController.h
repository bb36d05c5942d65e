// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/sdk/AdEvent.h"
#include "platform/sdk/AdEventArgs.h"
#include "platform/sdk/AdFormat.h"
#include "services/AdNotice.h"
#include "services/AdShowGuard.h"

namespace hr {
class Ad;
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace hr

// Stands between the game and the advertising SDK: loads and shows rewarded videos,
// interstitials and the bottom banner, mutes the game while an ad covers the screen, and
// announces a rewarded video watched to its reward. The first component to run at start-up.
// The SDK raises its notifications on its own thread; every handler here is brought onto the
// main thread through the engine's main-thread queue before it touches anything.
class AdsController final : public hr::Behaviour<AdsController> {
 public:
  static constexpr int kTargetFrameRate = 60;          // frames per second
  static constexpr float kBannerRetrySeconds = 20.0f;  // after a failed banner load
  static constexpr int kDrawCount = 1001;              // ShowInterstitial draws 0..1000

  using Sender = std::shared_ptr<hr::Ad>;
  using Args = hr::AdEventArgs;

  static inline hr::Ref<AdsController> mInstance;

  bool isRewardVideoReadyForPlay = false;

  // --- Called by the game. ---
  // The rewarded-ad router's only: shows the loaded video, or starts loading one.
  void ShowRewardedVideo();
  // rata: threshold in thousandths; a loaded interstitial shows when a draw of 0..1000
  // reaches it. Without a loaded one, starts loading for a later call.
  void ShowInterstitial(int rata);
  void RequestAndLoadRewardedAd();
  void RequestInterstitial();

  // --- The SDK's notifications, on the main thread. ---
  void BannerHandleOnAdLoaded(const Sender& sender, const Args& args);
  void BannerHandleOnAdFailedToLoad(const Sender& sender, const Args& args);
  void InterstitialHandleOnAdLoaded(const Sender& sender, const Args& args);
  void InterstitialHandleOnAdFailedToLoad(const Sender& sender, const Args& args);
  void InterstitialHandleOnAdOpened(const Sender& sender, const Args& args);
  void InterstitialHandleOnAdClosed(const Sender& sender, const Args& args);
  void InterstitialHandleOnAdFailedToShow(const Sender& sender, const Args& args);
  void HandleRewardedAdLoaded(const Sender& sender, const Args& args);
  void HandleRewardedAdFailedToLoad(const Sender& sender, const Args& args);
  void HandleRewardedAdOpening(const Sender& sender, const Args& args);
  void HandleRewardedAdFailedToShow(const Sender& sender, const Args& args);
  void HandleRewardedAdClosed(const Sender& sender, const Args& args);
  void HandleUserEarnedReward(const Sender& sender, const Args& args);

  void OnCreate() override;      // one controller per process; log off, 60 fps, analytics
  void OnFirstFrame() override;  // ad unit ids from the configuration, then the SDK

  // --- Observation, for the state dump and the trace. ---
  struct Snapshot {
    bool isVideoAdLoading = false;
    bool isLoadingInterstitial = false;
    bool finishLoadBanner = false;
    bool isWatchFinish = false;
    bool isRewardVideoReadyForPlay = false;
    bool initialized = false;  // the SDK reported its start-up complete
    bool showingRewarded = false;
    bool showingInterstitial = false;
    bool bannerVisible = false;
    std::uint64_t rewardedAd = 0;  // serials of the stored ads; 0: none
    std::uint64_t interstitial = 0;
    std::uint64_t bannerView = 0;
    std::optional<int> lastInterstitialDraw;
    int rewardsPaid = 0;  // eGameEvent_RewardVideoSuccess broadcasts
    std::string adUnitId;
    std::string interstitialId;
    std::string bannerId;
    std::string configError;  // why the ad unit ids could not be read; empty when they were
  };
  Snapshot snapshot() const;
  // The stored ad of a format (the latest request's), for tools that inspect the SDK's objects.
  std::shared_ptr<hr::Ad> StoredAd(hr::AdFormat format) const;
  // Every notification as it is handled, on the main thread.
  static inline hr::Signal<const AdNotice&> onNotice;

 private:
  using Handler = void (AdsController::*)(const Sender&, const Args&);

  void RequestBanner();
  void WaitRequestBanner();
  void OnInitializeComplete(const Args& status);
  // An SDK handler that runs `handler` on the main thread, if this controller still lives.
  hr::AdEvent::Handler OnMainThread(Handler handler);
  void Notice(std::string_view format, std::string_view kind, std::string_view handler,
              const Sender& sender, const Args& args, bool handled) const;
  void PayReward();
  static void RestoreVolume();

  std::shared_ptr<hr::RewardedAd> rewardedAd;
  std::shared_ptr<hr::InterstitialAd> interstitial;
  std::shared_ptr<hr::BannerView> bannerView;
  std::string adUnitId;
  std::string interstitialId;
  std::string bannerId;
  bool isVideoAdLoading = false;
  bool isLoadingInterstitial = false;
  bool finishLoadBanner = false;
  bool isWatchFinish = false;

  // Which answers still count: the serial of the ad whose load is awaited (0: none), and the
  // shows under way.
  std::uint64_t awaitedRewarded_ = 0;
  std::uint64_t awaitedInterstitial_ = 0;
  std::uint64_t awaitedBanner_ = 0;
  AdShowGuard rewardedShow_;
  AdShowGuard interstitialShow_;
  bool initialized_ = false;
  std::optional<int> lastInterstitialDraw_;
  int rewardsPaid_ = 0;
  std::string configError_;
};
