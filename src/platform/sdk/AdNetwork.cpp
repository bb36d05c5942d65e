// SPDX-License-Identifier: MIT
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/SdkAnswers.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace hr {
namespace {

// Plays the part of an ad network inside the game. Load chooses an answer from the ad unit id, the
// policy and the frequency cap; Show puts a loaded ad on an overlay and pauses the game until
// OnOverlayClosed ends the show. Answers to the game go through Notify, which applies the policy's
// faults and queues them on the SDK thread with a due time, and PollInput releases those that have
// come due. An ad's state ties the steps together: only a Loaded ad can be shown, and a Destroyed
// one is not loaded again.
constexpr Color kBannerColor{0.96f, 0.96f, 0.92f, 1.0f};
constexpr Color kBannerTextColor{0.25f, 0.25f, 0.3f, 1.0f};
constexpr int kBannerFontSize = 44;

// What a real network refuses outright: no id, or one that could not be an id at all.
bool ValidUnitId(const std::string& id) {
  if (id.empty() || id.size() > AdNetwork::kMaxUnitIdLength) return false;
  // Spaces and control characters fail the test. The parameter is an unsigned char because isgraph
  // is undefined for negative values.
  return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isgraph(c) != 0; });
}

// Show reads the policy in force at that moment, which may have changed since the load: an ad that
// filled earlier and is shown under NoFill is simply watched.
AdOutcome ViewerFor(AdOutcome outcome) {
  switch (outcome) {
    case AdOutcome::Close:
    case AdOutcome::Manual:
      return outcome;
    default:
      return AdOutcome::Watch;  // an ad that loaded under a fill policy is watched
  }
}

// The policy is what the network will do, so a replay must play under the recorded one.
AdPolicy Answered(const AdPolicy& live) {
  // The policy makes the trip as text; if the text that comes back does not parse, the live policy
  // stands.
  const AdPolicy::Parsed answered =
      AdPolicy::Parse(SdkAnswers::Pass("ads.policy", live.ToString()));
  return answered ? *answered.policy : live;
}

AdEventArgs Message(std::string text) {
  AdEventArgs args;
  args.message = std::move(text);
  return args;
}

}  // namespace

AdNetwork::AdNetwork() : AdNetwork(Options{}) {}

AdNetwork::AdNetwork(Options options)
    : policy_(Answered(options.policy)),
      rewardedSeconds_(options.rewardedSeconds),
      interstitialSeconds_(options.interstitialSeconds),
      cap_(options.frequencyCap),
      mainThread_(std::this_thread::get_id()),
      // A recorded session meets every notification at the frame its due time fixes, as a
      // headless run does, so that the replay meets it there too.
      thread_({.deterministic = options.deterministic || SdkAnswers::Recording(),
               .jitter = options.jitter}) {
  // Serials own the scheduled notifications and key held_. They start at 1, so owner 0 stays free
  // for answers that no ad's withdrawal may reach.
  Ad::RestartSerials();
}

AdNetwork::~AdNetwork() = default;

AdNetwork* AdNetwork::Find() {
  return Engine::HasCurrent() ? Engine::Current().Get<AdNetwork>() : nullptr;
}

// On false the callback is never called. Repeated calls are not merged: each is counted and gets
// its own answer.
bool AdNetwork::Initialize(InitializeCallback onComplete) {
  AdNetwork* network = Find();
  if (!network || !onComplete) return false;
  network->AssertMainThread();
  ++network->stats_.initializations;
  network->thread_.Schedule(0, Time::rawTime() + kInitializeSeconds,
                            [onComplete = std::move(onComplete)] {
                              // Filled in inside the task, so that it names the thread the
                              // callback really runs on, not the caller's.
                              AdEventArgs status;
                              status.raisedOn = std::this_thread::get_id();
                              status.raisedOnSdkThread = SdkThread::OnSdkThread();
                              onComplete(status);
                            });
  return true;
}

void AdNetwork::SetPolicy(const AdPolicy& policy) {
  // Answers already scheduled stay as they are; loads, shows and notifications from now on follow
  // the new policy.
  policy_ = Answered(policy);
}

const Ad* AdNetwork::showing() const {
  const AdOverlay* overlay = overlay_.get();
  return overlay && !overlay->closed() ? overlay->ad().get() : nullptr;
}

void AdNetwork::PollInput(Engine&) {
  // Due times are in raw time, so answers still come due while an ad has the game paused.
  thread_.Release(Time::rawTime());
}

void AdNetwork::AssertMainThread() const {
  // The main thread is the one that made the network. With NDEBUG defined the check is gone.
  assert(std::this_thread::get_id() == mainThread_ &&
         "the advertising SDK is called on the main thread only");
}

void AdNetwork::Load(const std::shared_ptr<Ad>& ad) {
  AssertMainThread();
  const Ad::State state = ad->state();
  // Ignored without an answer. An ad that is already Loaded goes back to Loading and must be
  // answered again before it can be shown.
  if (state == Ad::State::Destroyed || state == Ad::State::Showing) return;
  ad->SetState(Ad::State::Loading);
  ++stats_.loads;
  const AdFormatPolicy& format = policy_.For(ad->format());
  // Tested before the outcome, so a bad id gets its failure even under a policy that never
  // answers.
  if (!ValidUnitId(ad->unitId())) {
    Notify(ad, AdNotification::FailedToLoad, Message("Invalid ad unit id"), format.latency);
    return;
  }
  switch (format.outcome) {
    case AdOutcome::NoFill:
      Notify(ad, AdNotification::FailedToLoad, Message("No fill"), format.latency);
      return;
    case AdOutcome::Never:
      // The ad stays in Loading with no answer to come.
      return;
    // Fail lands here as well: such an ad loads normally and fails only in Show.
    default:
      if (CapHolds(*ad)) {
        Notify(ad, AdNotification::FailedToLoad, Message("No fill"), format.latency);
        return;
      }
      // Remembered weakly, so that TakeBackFills can revoke the fill without keeping a dropped ad
      // alive.
      if (ad->format() == AdFormat::Interstitial) interstitialFills_.push_back(ad);
      Notify(ad, AdNotification::Loaded, {}, format.latency);
  }
}

// Only interstitials are held back, but the wait counts from the close of any full-screen ad,
// rewarded ones included. With a wait of 30 s and a close at 100, a load at 120 gets no fill and
// one at 130 passes this test.
bool AdNetwork::CapHolds(const Ad& ad) {
  if (ad.format() != AdFormat::Interstitial || !cap_ || !policy_.cap) return false;
  const double now = Time::rawTime();
  if (lastFullScreenClosedAt_ && now - *lastFullScreenClosedAt_ < cap_->afterLastAdSeconds)
    return true;
  return InFirstPlay(now);
}

// Needs cap_ to be set, which CapHolds checks first. With a first stretch of 120 s and 50 s saved,
// a call at 40 stores 90 and holds; one at 80 stores min(130, 120) = 120 and ends the stretch for
// good.
bool AdNetwork::InFirstPlay(double now) {
  if (firstPlayOver_) return false;
  // Read once per network: the stored total already includes this session's time, so reading it
  // again would count that time twice.
  if (!playBefore_) playBefore_ = Preferences::GetFloat(kPlaySecondsKey, 0.0f);
  // Kept in the save, so that the first stretch does not begin again with every launch.
  const double played = std::min(*playBefore_ + now, cap_->firstPlaySeconds);
  Preferences::SetFloat(kPlaySecondsKey, static_cast<float>(played));
  firstPlayOver_ = played >= cap_->firstPlaySeconds;
  return !firstPlayOver_;
}

void AdNetwork::TakeBackFills(const Ad& closed) {
  for (const std::weak_ptr<Ad>& weak : interstitialFills_) {
    const std::shared_ptr<Ad> ad = weak.lock();
    // The ad that just closed is spent already and must not be reported as a failed load.
    if (!ad || ad.get() == &closed) continue;
    if (ad->state() == Ad::State::Loading) {
      // Its answer is still on its way: it becomes the no fill the cap gives now.
      thread_.Withdraw(ad->serial());
      Notify(ad, AdNotification::FailedToLoad, Message("No fill"));
    } else if (ad->state() == Ad::State::Loaded) {
      // No notification goes out, since Loaded has already been answered; the game learns of it
      // from IsLoaded or from a refused Show.
      ad->SetState(Ad::State::FailedToLoad);
    }
  }
  interstitialFills_.clear();
}

void AdNetwork::Show(const std::shared_ptr<Ad>& ad) {
  AssertMainThread();
  if (ad->state() != Ad::State::Loaded) return FailShow(ad, "The ad is not ready to be shown");
  // There is one overlay_, so a second full-screen ad is turned away and stays Loaded until its
  // failure is raised.
  if (showing()) return FailShow(ad, "Another ad is showing");
  const AdOutcome outcome = policy_.For(ad->format()).outcome;
  if (outcome == AdOutcome::Fail) {
    // Uses the ad up: another Show is refused until it has been loaded again.
    ad->SetState(Ad::State::Shown);
    return FailShow(ad, "The ad failed to show");
  }
  ad->SetState(Ad::State::Showing);
  ++stats_.shows;
  overlay_ = AdOverlay::Open(Engine::Current(),
                             {.ad = ad, .seconds = ShowSeconds(*ad), .viewer = ViewerFor(outcome)});
  // Covered by the ad, the game stops as it would on a phone.
  Time::setPaused(Time::PauseReason::Covered, true);
  // Emitted at once on the main thread, whereas the game's Opening notification travels through
  // the SDK thread.
  onShown.Emit(*ad);
  NotifyDuringShow(ad, AdNotification::Opening, {});
}

float AdNetwork::ShowSeconds(const Ad& ad) const {
  return ad.format() == AdFormat::Rewarded ? rewardedSeconds_ : interstitialSeconds_;
}

void AdNetwork::FailShow(const std::shared_ptr<Ad>& ad, const char* message) {
  ++stats_.failedShows;
  Notify(ad, AdNotification::FailedToShow, Message(message));
}

void AdNetwork::Destroy(const std::shared_ptr<Ad>& ad) {
  AssertMainThread();
  // Withdrawn first: a show taken down now still reports its closing.
  thread_.Withdraw(ad->serial());
  // Must go before the overlay closes, or OnOverlayClosed would send what was held for this ad.
  held_.erase(ad->serial());
  // The cast relies on an ad of the Banner format being a BannerView.
  if (ad->format() == AdFormat::Banner) HideBanner(static_cast<BannerView&>(*ad));
  if (AdOverlay* overlay = overlay_.get(); overlay && overlay->ad() == ad) overlay->Close();
  ad->SetState(Ad::State::Destroyed);
}

void AdNetwork::ShowBanner(BannerView& banner) {
  AssertMainThread();
  // A banner stays Loaded while visible, so strip_ is what stops a second strip. No overlay is
  // opened and the game is not paused.
  if (banner.state() != Ad::State::Loaded || banner.strip_) return;
  Engine& engine = Engine::Current();
  SceneObject& root = engine.CreateSceneObject("AdBanner");
  engine.KeepAcrossScenes(root);
  root.Add<Canvas>().sortingOrder = kBannerSortingOrder;
  SceneObject& strip = engine.CreateSceneObject("AdBannerStrip", &root.transform());
  auto& rect = strip.Add<UiRect>();
  // Both anchors and the pivot sit on the same screen edge, 0 for the bottom and 1 for the top, so
  // the strip spans the width and extends inwards from that edge.
  const float edge = banner.position() == AdPosition::Bottom ? 0.0f : 1.0f;
  rect.anchorMin = {0.0f, edge};
  rect.anchorMax = {1.0f, edge};
  rect.pivot = {0.5f, edge};
  rect.sizeDelta = {0.0f, BannerView::kReferenceHeight};
  strip.Add<Image>().color = kBannerColor;
  SceneObject& label = engine.CreateSceneObject("AdBannerLabel", &strip.transform());
  label.Add<UiRect>().Stretch();
  Text& text = label.Add<Text>();
  text.text = "Advertisement";
  text.fontSize = kBannerFontSize;
  text.color = kBannerTextColor;
  // Holds the root rather than the strip, because HideBanner takes the banner down through it.
  banner.strip_ = Ref<SceneObject>(root);
  onShown.Emit(banner);
}

// Does nothing when no strip is up. The ad's state is left alone, so a banner that is still Loaded
// can be shown again.
void AdNetwork::HideBanner(BannerView& banner) {
  AssertMainThread();
  if (SceneObject* root = banner.strip_.get()) Engine::Current().Destroy(*root);
  banner.strip_.Reset();
}

void AdNetwork::OnCountdownDone(const std::shared_ptr<Ad>& ad) {
  if (ad->format() != AdFormat::Rewarded) return;
  ++stats_.rewardsEarned;
  AdEventArgs reward;
  reward.rewardType = kRewardType;
  reward.rewardAmount = kRewardAmount;
  // Sent when the countdown ends, not when the ad closes, so the reward normally goes out ahead of
  // Closed.
  NotifyDuringShow(ad, AdNotification::EarnedReward, std::move(reward));
}

void AdNetwork::OnOverlayClosed(const std::shared_ptr<Ad>& ad, bool earned) {
  if (ad->state() == Ad::State::Showing) ad->SetState(Ad::State::Shown);
  ++stats_.closes;
  lastFullScreenClosedAt_ = Time::rawTime();
  // With no wait after an ad there is nothing to enforce, and fills already given stand.
  if (cap_ && policy_.cap && cap_->afterLastAdSeconds > 0.0) TakeBackFills(*ad);
  Time::setPaused(Time::PauseReason::Covered, false);
  onClosed.Emit(*ad, earned);
  Notify(ad, AdNotification::Closed, {});
  const auto held = held_.find(ad->serial());
  if (held == held_.end()) return;
  // Queued after Closed: under the reorder fault the game's notifications are scheduled as Closed,
  // Opening, EarnedReward.
  for (Held& late : held->second) Notify(ad, late.kind, std::move(late.args));
  held_.erase(held);
}

void AdNetwork::NotifyDuringShow(const std::shared_ptr<Ad>& ad, AdNotification kind,
                                 AdEventArgs args) {
  if (policy_.faults.reorder) {
    held_[ad->serial()].push_back({kind, std::move(args)});
    return;
  }
  Notify(ad, kind, std::move(args));
}

void AdNetwork::Notify(const std::shared_ptr<Ad>& ad, AdNotification kind, AdEventArgs args,
                       double delay) {
  const double due = Time::rawTime() + delay;
  Schedule(ad->serial(), due, ad, kind, args);
  // The repeat has the same owner and due time, so withdrawing the ad's answers removes both
  // copies.
  if (policy_.faults.repeat) Schedule(ad->serial(), due, ad, kind, args);
  // An echo belongs to nobody: it still comes after the ad was destroyed or replaced.
  if (policy_.faults.echo) Schedule(0, due + AdPolicy::kEchoSeconds, ad, kind, args);
}

void AdNetwork::Schedule(SdkThread::Owner owner, double due, const std::shared_ptr<Ad>& ad,
                         AdNotification kind, const AdEventArgs& args) {
  // The task holds its own copy of the arguments and a share of the ad, which keeps the ad alive
  // until the notification is raised or dropped.
  thread_.Schedule(owner, due, [ad, kind, args] { ad->Raise(kind, args); });
}

}  // namespace hr
