// SPDX-License-Identifier: MIT
#include "services/AdsController.h"

#include <fmt/format.h>

#include "common/EventCenter.h"
#include "common/UserDataPrefs.h"
#include "platform/audio/MasterVolume.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdUnitConfig.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedAd.h"
#include "platform/sdk/SdkThread.h"

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;
using Tandel::Client::Game::Common::UserDataPrefs;

namespace {

// A null ad gives 0, the same number that stands for "nothing awaited", so code that compares
// serials has to rule out 0 first or check the state of the show.
std::uint64_t SerialOf(const std::shared_ptr<hr::Ad>& ad) {
  return ad ? ad->serial() : 0;
}

// True once: the answer to the load that is awaited.
bool TakeAwaited(std::uint64_t& awaited, const std::shared_ptr<hr::Ad>& sender) {
  // The test for 0 keeps a null sender from matching when nothing is awaited. With 7 awaited, an
  // answer from 5 is refused and 7 stays awaited; the answer from 7 clears it to 0, so a repeat
  // from 7 is refused too.
  if (awaited == 0 || SerialOf(sender) != awaited) return false;
  awaited = 0;
  return true;
}

}  // namespace

// One controller lives at a time. A later one removes its own object and returns at once, before
// it can replace mInstance or repeat the global set-up, and touches none of its members after
// DestroyNow.
void AdsController::OnCreate() {
  if (AdsController* live = mInstance.get(); live && live != this) {
    engine().DestroyNow(sceneObject());
    return;
  }
  mInstance = hr::Ref<AdsController>(this);
  // The ads and their pending callbacks belong to this object, so it has to survive a change of
  // scene.
  engine().KeepAcrossScenes(sceneObject());
  hr::Debug::SetLogEnabled(false);
  hr::Application::setTargetFrameRate(kTargetFrameRate);
  hr::Analytics::Initialize();
}

// Reads the ad unit ids first, because the requests made once start-up completes use them. A bad
// configuration is logged and kept for the snapshot, but start-up goes on with whatever ids were
// loaded.
void AdsController::OnFirstFrame() {
  const hr::AdUnitConfig::Loaded config = hr::AdUnitConfig::Load();
  configError_ = config.error;
  if (!config.ok()) hr::Debug::Log(config.error);
  interstitialId = config.ids.interstitial;
  bannerId = config.ids.banner;
  adUnitId = config.ids.rewarded;
  hr::MainThreadQueue* queue = &engine().mainThread();
  const hr::Ref<AdsController> self(this);
  // The completion may arrive on the SDK's thread, so the callback only posts to the queue, whose
  // address was taken beforehand. The Ref is resolved inside the posted job, on the main thread,
  // and a controller destroyed by then is skipped.
  hr::AdNetwork::Initialize([queue, self](const Args& status) {
    queue->Post([self, status] {
      if (AdsController* controller = self.get()) controller->OnInitializeComplete(status);
    });
  });
}

// Wraps a handler so that its body runs on the main thread, which lets the handlers change plain
// fields without locks. The job holds copies of sender and args: the sender's shared pointer keeps
// the ad alive until the handler has run, even if the controller has replaced it meanwhile.
hr::AdEvent::Handler AdsController::OnMainThread(Handler handler) {
  hr::MainThreadQueue* queue = &engine().mainThread();
  const hr::Ref<AdsController> self(this);
  return [queue, self, handler](const Sender& sender, const Args& args) {
    queue->Post([self, handler, sender, args] {
      if (AdsController* controller = self.get()) (controller->*handler)(sender, args);
    });
  };
}

void AdsController::OnInitializeComplete(const Args& status) {
  // A network that reports its start-up twice must not make every request twice.
  const bool first = !initialized_;
  // Reported before the early return, as in every handler below, so a notification that is set
  // aside still shows up, with handled false. Start-up has no ad, and the null sender gives serial
  // 0.
  Notice("sdk", "initialized", "OnInitializeComplete", nullptr, status, first);
  if (!first) return;
  initialized_ = true;
  hr::Debug::Log("@@@@__InitializeSucess");
  RequestAndLoadRewardedAd();
  RequestInterstitial();
  RequestBanner();
}

// --- Banner ---

void AdsController::RequestBanner() {
  // The size is worked out anew for each request, so a retry fits the screen width of that moment.
  const hr::AdSize size = hr::AdSize::AnchoredAdaptive(hr::Screen::width());
  // A view whose load failed is let go before the retry makes a new one.
  if (bannerView) bannerView->Destroy();
  bannerView = hr::BannerView::Make(bannerId, size, hr::AdPosition::Bottom);
  // From here on only this view's answer counts; a late one from the view just destroyed carries
  // another serial and is refused by TakeAwaited.
  awaitedBanner_ = bannerView->serial();
  bannerView->Load(hr::AdRequest{});
  bannerView->onLoaded.Attach(OnMainThread(&AdsController::BannerHandleOnAdLoaded));
  bannerView->onFailedToLoad.Attach(OnMainThread(&AdsController::BannerHandleOnAdFailedToLoad));
}

// An accepted answer comes from the view last requested, so bannerView is the sender itself and
// can be shown directly.
void AdsController::BannerHandleOnAdLoaded(const Sender& sender, const Args& args) {
  const bool handled = TakeAwaited(awaitedBanner_, sender);
  Notice("banner", "loaded", "BannerHandleOnAdLoaded", sender, args, handled);
  if (!handled) return;
  finishLoadBanner = true;
  hr::Debug::Log("HandleAdLoaded event received");
  bannerView->Show();
}

void AdsController::BannerHandleOnAdFailedToLoad(const Sender& sender, const Args& args) {
  const bool handled = TakeAwaited(awaitedBanner_, sender);
  Notice("banner", "failedToLoad", "BannerHandleOnAdFailedToLoad", sender, args, handled);
  if (!handled) return;
  finishLoadBanner = false;
  hr::Debug::Log("HandleFailedToReceiveAd event received with message: " + args.message);
  // Only the awaited failure gets here, so a repeated one cannot start a second chain of retries.
  // Each failed retry schedules the next after the same delay, with no limit on their number.
  CallLater("WaitRequestBanner", kBannerRetrySeconds, [this] { WaitRequestBanner(); });
}

// The flag is checked again when the delay is over, so a banner that has loaded is not torn down
// and requested anew.
void AdsController::WaitRequestBanner() {
  if (!finishLoadBanner) RequestBanner();
}

// --- Interstitial ---

void AdsController::RequestInterstitial() {
  // Raised before the request so that ShowInterstitial does not start another while this one is on
  // its way. A counted answer lowers it, whether the ad loaded or failed.
  isLoadingInterstitial = true;
  if (interstitial) interstitial->Destroy();
  interstitial = hr::InterstitialAd::Make(interstitialId);
  interstitial->onLoaded.Attach(OnMainThread(&AdsController::InterstitialHandleOnAdLoaded));
  interstitial->onFailedToLoad.Attach(
      OnMainThread(&AdsController::InterstitialHandleOnAdFailedToLoad));
  interstitial->onOpening.Attach(OnMainThread(&AdsController::InterstitialHandleOnAdOpened));
  interstitial->onClosed.Attach(OnMainThread(&AdsController::InterstitialHandleOnAdClosed));
  interstitial->onFailedToShow.Attach(
      OnMainThread(&AdsController::InterstitialHandleOnAdFailedToShow));
  // Noted before Load, so the answer has a serial to match however soon it comes.
  awaitedInterstitial_ = interstitial->serial();
  interstitial->Load(hr::AdRequest{});
}

// Shows the loaded interstitial if the draw allows it, or else makes sure one is being loaded. A
// request made here does not show the ad once it arrives; that takes another call.
void AdsController::ShowInterstitial(int rata) {
  // The interstitial on the screen is the one whose closing brings the sound back: a second
  // show begun meanwhile would make that closing count for nothing and leave the game muted.
  if (interstitialShow_.showing()) return;
  if (interstitial && interstitial->IsLoaded()) {
    const int draw = hr::Random::Range(0, kDrawCount);
    lastInterstitialDraw_ = draw;
    // A higher rata means fewer ads: with 30, a draw of 29 holds the ad back and a draw of 30
    // shows it.
    if (draw < rata) return;  // the loaded one waits for the next call
    // Begin must come before Show: the guard refuses an opening, closing or failure whose serial
    // it has not been given.
    interstitialShow_.Begin(interstitial->serial());
    interstitial->Show();
    return;
  }
  // Reached without a draw, so lastInterstitialDraw_ keeps the value of the last call that found a
  // loaded ad.
  if (!isLoadingInterstitial) RequestInterstitial();
}

void AdsController::InterstitialHandleOnAdLoaded(const Sender& sender, const Args& args) {
  const bool handled = TakeAwaited(awaitedInterstitial_, sender);
  Notice("interstitial", "loaded", "InterstitialHandleOnAdLoaded", sender, args, handled);
  if (handled) isLoadingInterstitial = false;
}

void AdsController::InterstitialHandleOnAdFailedToLoad(const Sender& sender, const Args& args) {
  const bool handled = TakeAwaited(awaitedInterstitial_, sender);
  Notice("interstitial", "failedToLoad", "InterstitialHandleOnAdFailedToLoad", sender, args,
         handled);
  // No retry is scheduled, unlike for the banner. With the loading flag down, the next
  // ShowInterstitial sends a new request.
  if (!handled) return;
  isLoadingInterstitial = false;
  hr::Debug::Log("HandleFailedToReceiveAd event received with message: " + args.message);
}

// Mutes the game on the first opening of the current show. The guard remembers that opening, which
// is how a later failure knows there is sound to bring back.
void AdsController::InterstitialHandleOnAdOpened(const Sender& sender, const Args& args) {
  const bool handled = interstitialShow_.Open(SerialOf(sender));
  Notice("interstitial", "opening", "InterstitialHandleOnAdOpened", sender, args, handled);
  if (!handled) return;
  hr::MasterVolume::setVolume(0.0f);
  isLoadingInterstitial = false;
  hr::Debug::Log("HandleAdOpened event received");
}

// Counts once, and only while the show is up, so a repeated closing cannot touch the volume again.
// No new load starts here; ShowInterstitial asks for one when it finds nothing loaded.
void AdsController::InterstitialHandleOnAdClosed(const Sender& sender, const Args& args) {
  const bool handled = interstitialShow_.Close(SerialOf(sender));
  Notice("interstitial", "closed", "InterstitialHandleOnAdClosed", sender, args, handled);
  if (!handled) return;
  RestoreVolume();
  isLoadingInterstitial = false;
  hr::Debug::Log("HandleAdClosed event received");
}

void AdsController::InterstitialHandleOnAdFailedToShow(const Sender& sender, const Args& args) {
  // The show is over without a closing: its mark must not keep every later call from asking
  // for a new interstitial.
  const bool handled = interstitialShow_.Fail(SerialOf(sender));
  Notice("interstitial", "failedToShow", "InterstitialHandleOnAdFailedToShow", sender, args,
         handled);
  if (!handled) return;
  // Failing changes only the phase, so opened() still tells whether this show had muted the game.
  // If it never opened, the volume was not touched and is left alone.
  if (interstitialShow_.opened()) RestoreVolume();
  hr::Debug::Log("HandleAdFailedToShow event received with message: " + args.message);
}

// --- Rewarded video ---

void AdsController::RequestAndLoadRewardedAd() {
  // Not ready and loading until the answer to this request arrives. ShowRewardedVideo reads both
  // flags to choose between showing, waiting and requesting.
  isRewardVideoReadyForPlay = false;
  isVideoAdLoading = true;
  // Replacing the stored ad does not end the claim of the one before: rewardedShow_ keeps its
  // serial until the next Begin, so a reward that comes late for it is still matched.
  rewardedAd = hr::RewardedAd::Make(adUnitId);
  rewardedAd->onLoaded.Attach(OnMainThread(&AdsController::HandleRewardedAdLoaded));
  rewardedAd->onFailedToLoad.Attach(OnMainThread(&AdsController::HandleRewardedAdFailedToLoad));
  rewardedAd->onOpening.Attach(OnMainThread(&AdsController::HandleRewardedAdOpening));
  rewardedAd->onFailedToShow.Attach(OnMainThread(&AdsController::HandleRewardedAdFailedToShow));
  rewardedAd->onClosed.Attach(OnMainThread(&AdsController::HandleRewardedAdClosed));
  rewardedAd->onUserEarnedReward.Attach(OnMainThread(&AdsController::HandleUserEarnedReward));
  awaitedRewarded_ = rewardedAd->serial();
  rewardedAd->Load(hr::AdRequest{});
}

void AdsController::ShowRewardedVideo() {
  // The video on the screen is the one that pays: another show or load asked for meanwhile
  // would make its closing and its reward count for nothing, and leave the game muted.
  if (rewardedShow_.showing()) {
    hr::Debug::Log("@@@@__ShowingRewardAds");
    return;
  }
  // An ad is shown once: one whose show was refused (another ad was up) is let go for a new
  // one, so that a late echo of that refusal can never end a later show of the same ad.
  const bool spent = rewardedAd && rewardedShow_.ad() == rewardedAd->serial();
  // The ready flag alone is not enough. It stays up after a refused show, where spent rules the ad
  // out, and IsLoaded asks the ad itself whether it can still be shown.
  if (isRewardVideoReadyForPlay && rewardedAd && rewardedAd->IsLoaded() && !spent) {
    // Cleared for each show, so a reward from the previous video cannot make this one's closing
    // try to pay.
    isWatchFinish = false;
    hr::Debug::Log("@@@@__Show");
    rewardedShow_.Begin(rewardedAd->serial());
    rewardedAd->Show();
    return;
  }
  // A load under way is left to finish; requesting again would replace the awaited serial and
  // waste its answer.
  if (isVideoAdLoading) {
    hr::Debug::Log("@@@@__加载RewardAds中");
    return;
  }
  hr::Debug::Log("@@@@__请求广告");
  // Reached when the last load failed or the stored ad is spent. Loading only raises the ready
  // flag, so the player has to ask again to see the video.
  RequestAndLoadRewardedAd();
}

void AdsController::HandleRewardedAdLoaded(const Sender& sender, const Args& args) {
  const bool handled = TakeAwaited(awaitedRewarded_, sender);
  Notice("rewarded", "loaded", "HandleRewardedAdLoaded", sender, args, handled);
  if (!handled) return;
  isVideoAdLoading = false;
  isRewardVideoReadyForPlay = true;
  hr::Debug::Log("HandleRewardedAdLoaded event received");
}

void AdsController::HandleRewardedAdFailedToLoad(const Sender& sender, const Args& args) {
  const bool handled = TakeAwaited(awaitedRewarded_, sender);
  Notice("rewarded", "failedToLoad", "HandleRewardedAdFailedToLoad", sender, args, handled);
  // The ready flag has been down since the request, so after a failure the next ShowRewardedVideo
  // goes straight to a new one. Nothing retries by itself.
  if (!handled) return;
  isVideoAdLoading = false;
  hr::Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}

void AdsController::HandleRewardedAdOpening(const Sender& sender, const Args& args) {
  const bool handled = rewardedShow_.Open(SerialOf(sender));
  Notice("rewarded", "opening", "HandleRewardedAdOpening", sender, args, handled);
  if (!handled) return;
  hr::MasterVolume::setVolume(0.0f);
  hr::Debug::Log("HandleRewardedAdOpening event received");
}

// Ends the show without a reward: once the phase is Failed, the guard accepts no further Earn. The
// guard keeps the serial, which marks the stored ad as spent for the next ShowRewardedVideo.
void AdsController::HandleRewardedAdFailedToShow(const Sender& sender, const Args& args) {
  const bool handled = rewardedShow_.Fail(SerialOf(sender));
  Notice("rewarded", "failedToShow", "HandleRewardedAdFailedToShow", sender, args, handled);
  if (!handled) return;
  isVideoAdLoading = false;
  // A show that had already muted the game and then failed must not leave it silent.
  if (rewardedShow_.opened()) RestoreVolume();
  hr::Debug::Log("HandleRewardedAdFailedToShow event received with message: " + args.message);
}

// Reward and closing may come in either order. Reward first: the phase is still Showing, so it is
// only recorded and the closing pays. Closing first: the closing finds nothing earned, and the
// reward pays here. Either way PayReward goes through once.
void AdsController::HandleUserEarnedReward(const Sender& sender, const Args& args) {
  const bool handled = rewardedShow_.Earn(SerialOf(sender));
  Notice("rewarded", "earnedReward", "HandleUserEarnedReward", sender, args, handled);
  if (!handled) return;
  isWatchFinish = true;
  hr::Debug::Log(fmt::format("@@@@@_Reward{} {}", args.rewardAmount, args.rewardType));
  // A reward that the network delivers after the closing of its own show is still owed.
  if (rewardedShow_.phase() == AdShowGuard::Phase::Closed) PayReward();
}

void AdsController::HandleRewardedAdClosed(const Sender& sender, const Args& args) {
  const bool handled = rewardedShow_.Close(SerialOf(sender));
  Notice("rewarded", "closed", "HandleRewardedAdClosed", sender, args, handled);
  if (!handled) return;
  // The sound comes back before the reward is broadcast, so listeners run with the volume already
  // restored.
  RestoreVolume();
  isVideoAdLoading = false;
  hr::Debug::Log("HandleRewardedAdClosed event received");
  if (isWatchFinish) PayReward();
  // The broadcast in PayReward runs game code that may call ShowRewardedVideo and so start a load
  // already. Testing the flag again after it avoids a second request that would replace that one.
  if (!isVideoAdLoading) RequestAndLoadRewardedAd();
}

void AdsController::PayReward() {
  // Both the reward and the closing handler can lead here; the guard lets one call through per
  // show, and only after a reward was counted.
  if (!rewardedShow_.Pay()) return;
  ++rewardsPaid_;
  EventCenter::Broadcast(EGameEvent::eGameEvent_RewardVideoSuccess, true);
}

// --- Shared ---

void AdsController::RestoreVolume() {
  // Follows the player's music setting, not the volume from before the ad: it becomes 1 with music
  // on and 0 with it off, never a value between.
  hr::MasterVolume::setVolume(UserDataPrefs::IsOpenMusic() ? 1.0f : 0.0f);
}

// Format, kind and handler travel as views, so they must point to text that outlives the notice;
// the handlers pass string literals.
void AdsController::Notice(std::string_view format, std::string_view kind, std::string_view handler,
                           const Sender& sender, const Args& args, bool handled) const {
  // Without a listener the notice is not built, which spares copying its strings.
  if (onNotice.empty()) return;
  onNotice.Emit({.format = format,
                 .kind = kind,
                 .handler = handler,
                 .ad = SerialOf(sender),
                 .message = args.message,
                 .rewardType = args.rewardType,
                 .rewardAmount = args.rewardAmount,
                 .thread = args.raisedOnSdkThread ? hr::SdkThread::kThreadName : "main",
                 .raisedOn = args.raisedOn,
                 .handled = handled});
}

// Mixes two sources: the flags are the controller's own record, while the showing fields ask the
// network which ad is up now. Without a network both are false, and as one ad is looked at, they
// are never true together.
AdsController::Snapshot AdsController::snapshot() const {
  const hr::AdNetwork* network = hr::AdNetwork::Find();
  const hr::Ad* up = network ? network->showing() : nullptr;
  return {.isVideoAdLoading = isVideoAdLoading,
          .isLoadingInterstitial = isLoadingInterstitial,
          .finishLoadBanner = finishLoadBanner,
          .isWatchFinish = isWatchFinish,
          .isRewardVideoReadyForPlay = isRewardVideoReadyForPlay,
          .initialized = initialized_,
          .showingRewarded = up && up->format() == hr::AdFormat::Rewarded,
          .showingInterstitial = up && up->format() == hr::AdFormat::Interstitial,
          .bannerVisible = bannerView && bannerView->visible(),
          .rewardedAd = SerialOf(rewardedAd),
          .interstitial = SerialOf(interstitial),
          .bannerView = SerialOf(bannerView),
          .lastInterstitialDraw = lastInterstitialDraw_,
          .rewardsPaid = rewardsPaid_,
          .adUnitId = adUnitId,
          .interstitialId = interstitialId,
          .bannerId = bannerId,
          .configError = configError_};
}

// The result is null until the first request for that format.
std::shared_ptr<hr::Ad> AdsController::StoredAd(hr::AdFormat format) const {
  switch (format) {
    case hr::AdFormat::Rewarded:
      return rewardedAd;
    case hr::AdFormat::Interstitial:
      return interstitial;
    case hr::AdFormat::Banner:
      break;
  }
  // Banner leaves the switch to end here, which also gives the function a result for a value
  // outside the listed formats.
  return bannerView;
}
