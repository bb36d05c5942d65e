// SPDX-License-Identifier: MIT
// The ads controller against a network that says whatever it likes: the input is a sequence of
// game calls (show, load), notifications raised for any ad the game has made (loaded, failed,
// opening, closed, reward; from the SDK's thread or the main one, repeated and in any order),
// changes of what the network does (fill, latency, repeats, echoes, reorders) and waits. Then
// the network is left to finish what it started. Whatever came, a video is paid at most once,
// only after the game showed it and the network told of its reward after that; a video the
// network itself showed to its end is paid when nobody else spoke for that ad; and once every
// opening that muted the game has been followed by its closing, the sound is back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/EventCenter.h"
#include "platform/audio/MasterVolume.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/Analytics.h"
#include "platform/storage/Assets.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/UiSystem.h"
#include "services/AdsController.h"

namespace {

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;

constexpr std::size_t kMaxSteps = 96;
constexpr int kMaxWait = 64;        // frames of one wait
constexpr int kStepFrames = 900;    // 15 s of the input's own
constexpr int kSettleFrames = 600;  // 10 s: the slowest answer, a show and its echoes

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "ad_notifications_fuzz: %s\n", what);
  std::abort();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

hr::AdPolicy PolicyFrom(Input& in) {
  using hr::AdOutcome;
  constexpr AdOutcome kFullScreen[] = {AdOutcome::Watch, AdOutcome::Close, AdOutcome::Fail,
                                       AdOutcome::NoFill, AdOutcome::Never};
  constexpr AdOutcome kBanner[] = {AdOutcome::Watch, AdOutcome::NoFill, AdOutcome::Never};
  constexpr double kLatencies[] = {0.0, 0.05, 0.3, 1.0};
  const std::uint8_t outcomes = in.Next();
  const std::uint8_t rest = in.Next();
  hr::AdPolicy policy;
  policy.rewarded = {kFullScreen[outcomes % 5], kLatencies[rest & 3]};
  policy.interstitial = {kFullScreen[outcomes / 5 % 5], kLatencies[rest >> 2 & 3]};
  policy.banner = {kBanner[outcomes / 25 % 3], kLatencies[rest >> 4 & 3]};
  policy.faults = {.repeat = (rest & 0x40) != 0,
                   .echo = (rest & 0x80) != 0,
                   .reorder = (outcomes / 75 & 1) != 0};
  return policy;
}

// What the network and the game did to one ad, as the controller was told of it.
struct AdStory {
  bool showAsked = false;       // the game asked the network to show it
  bool earnedSinceAsk = false;  // a reward was told after that
  bool muted = false;           // an opening the controller took: the game went silent
  bool closedSinceMute = false;
  bool owed = false;      // the network took its show down with the reward earned
  bool injected = false;  // the input raised something for it
  int paid = 0;
};

class Session {
 public:
  explicit Session(Input& in) : in_(in) {
    const hr::AdPolicy policy = PolicyFrom(in);
    // A countdown shorter than the viewer's skip, or longer: "close" then earns or forfeits.
    const float rewarded = (in.Next() & 1) ? 0.3f : 2.0f;
    hr::Random::Seed(1);
    hr::Screen::Reset();
    hr::MasterVolume::setVolume(1.0f);
    engine_ = std::make_unique<hr::Engine>();
    engine_->Install<hr::UiSystem>();
    network_ = &engine_->Install<hr::AdNetwork>(hr::AdNetwork::Options{
        .policy = policy, .rewardedSeconds = rewarded, .interstitialSeconds = 0.2f});
    notices_ = AdsController::onNotice.Connect([this](const AdNotice& notice) { Heard(notice); });
    closes_ = network_->onClosed.Connect([this](const hr::Ad& ad, bool earned) {
      if (tracing_)
        std::fprintf(stderr, "frame %d: network closed ad %llu%s\n", frames_,
                     static_cast<unsigned long long>(ad.serial()), earned ? ", earned" : "");
      if (earned && ad.format() == hr::AdFormat::Rewarded) stories_[ad.serial()].owed = true;
    });
    EventCenter::AddListener(EGameEvent::eGameEvent_RewardVideoSuccess,
                             Callback<bool>(*this, &Session::Paid));
    hr::SceneObject& object = engine_->CreateSceneObject("AdsController");
    object.SetActive(false);
    ads_ = &object.Add<AdsController>();
    object.SetActive(true);
  }
  ~Session() {
    EventCenter::RemoveListener(EGameEvent::eGameEvent_RewardVideoSuccess,
                                Callback<bool>(*this, &Session::Paid));
    notices_ = {};
    closes_ = {};
    known_.clear();
    engine_.reset();
  }

  void Play() {
    Frames(1);
    for (std::size_t step = 0; step < kMaxSteps && !in_.done() && frames_ < kStepFrames; ++step)
      Step(in_.Next());
    for (int frame = 0; frame < kSettleFrames && !Settled(); ++frame) Frames(1);
    Frames(1);  // the last handlers posted to the main thread
    Verify();
  }

 private:
  void Step(std::uint8_t op) {
    if (tracing_) std::fprintf(stderr, "frame %d: step %d\n", frames_, op % 8);
    switch (op % 8) {
      case 0:
        ShowRewarded();
        break;
      case 1:
        ads_->ShowInterstitial(in_.Next() * 4);
        break;
      case 2:
        ads_->RequestAndLoadRewardedAd();
        break;
      case 3:
        ads_->RequestInterstitial();
        break;
      case 4:
      case 5:
        Inject(op % 8 == 5);
        break;
      case 6:
        network_->SetPolicy(PolicyFrom(in_));
        break;
      default:
        Frames(1 + in_.Next() % kMaxWait);
        break;
    }
    Learn();
  }

  void ShowRewarded() {
    const std::shared_ptr<hr::Ad> stored = ads_->StoredAd(hr::AdFormat::Rewarded);
    const hr::AdNetwork::Stats before = network_->stats();
    ads_->ShowRewardedVideo();
    const hr::AdNetwork::Stats& after = network_->stats();
    if (stored && after.shows + after.failedShows != before.shows + before.failedShows) {
      AdStory& story = stories_[stored->serial()];
      story.showAsked = true;
      story.earnedSinceAsk = false;
    }
  }

  // A notification for one of the game's ads, as a broken network might raise it.
  void Inject(bool onSdkThread) {
    const std::uint8_t target = in_.Next();
    const auto kind = static_cast<hr::AdNotification>(in_.Next() % 6);
    std::shared_ptr<hr::Ad> ad;
    if (target < 3) {
      ad = ads_->StoredAd(static_cast<hr::AdFormat>(target));
    } else if (!known_.empty()) {
      ad = known_[target % known_.size()];
    }
    if (!ad) return;
    stories_[ad->serial()].injected = true;
    if (!onSdkThread) {
      ad->Raise(kind, {});
      return;
    }
    network_->thread().Schedule(0, hr::Time::rawTime(), [ad, kind] { ad->Raise(kind, {}); });
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      engine_->Tick();
      ++frames_;
      Learn();
    }
  }

  // Every ad the controller holds, so that the input can speak for the older ones too.
  void Learn() {
    for (hr::AdFormat format :
         {hr::AdFormat::Rewarded, hr::AdFormat::Interstitial, hr::AdFormat::Banner}) {
      std::shared_ptr<hr::Ad> ad = ads_->StoredAd(format);
      if (ad && (known_.empty() || std::find(known_.begin(), known_.end(), ad) == known_.end()))
        known_.push_back(std::move(ad));
    }
  }

  bool Settled() const {
    return !network_->IsShowingFullScreen() && network_->thread().pending() == 0 &&
           engine_->mainThread().Pending() == 0;
  }

  void Heard(const AdNotice& notice) {
    if (tracing_)
      std::fprintf(stderr, "frame %d: %.*s %.*s of ad %llu%s\n", frames_,
                   static_cast<int>(notice.format.size()), notice.format.data(),
                   static_cast<int>(notice.kind.size()), notice.kind.data(),
                   static_cast<unsigned long long>(notice.ad),
                   notice.handled ? "" : " (set aside)");
    last_ = notice.ad;
    lastFormat_ = std::string(notice.format);
    if (notice.ad == 0) return;
    AdStory& story = stories_[notice.ad];
    if (notice.kind == "earnedReward" && story.showAsked) story.earnedSinceAsk = true;
    if (notice.kind == "opening" && notice.handled) {
      story.muted = true;
      story.closedSinceMute = false;
    }
    if ((notice.kind == "closed" || notice.kind == "failedToShow") && story.muted)
      story.closedSinceMute = true;
  }

  // Paid from inside the handler of the notification heard last.
  void Paid(bool) {
    Check(lastFormat_ == "rewarded" && last_ != 0, "a reward paid outside a rewarded notification");
    AdStory& story = stories_[last_];
    Check(story.showAsked, "a reward paid for a video the game never showed");
    Check(story.earnedSinceAsk, "a reward paid before the network told of one");
    Check(story.paid == 0, "a video paid twice");
    ++story.paid;
  }

  void Verify() {
    bool anyOpen = false;
    for (const auto& [serial, story] : stories_) {
      if (story.owed && !story.injected && story.showAsked)
        Check(story.paid == 1, "a video shown to its end by the network was not paid");
      anyOpen = anyOpen || (story.muted && !story.closedSinceMute);
    }
    if (!anyOpen && Settled())
      Check(hr::MasterVolume::volume() == 1.0f, "the game stayed silent after every ad closed");
  }

  Input& in_;
  std::unique_ptr<hr::Engine> engine_;
  hr::AdNetwork* network_ = nullptr;
  AdsController* ads_ = nullptr;
  hr::Connection notices_;
  hr::Connection closes_;
  std::vector<std::shared_ptr<hr::Ad>> known_;
  std::map<std::uint64_t, AdStory> stories_;
  std::uint64_t last_ = 0;
  std::string lastFormat_;
  int frames_ = 0;
  // HR_FUZZ_TRACE=1 tells what happened, for reading a finding.
  const bool tracing_ = std::getenv("HR_FUZZ_TRACE") != nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    hr::Debug::SetConsoleEnabled(false);
    hr::Assets::SetRoot(std::filesystem::path(HR_SOURCE_DIR) / "resources");
    hr::Preferences::Bind(std::make_shared<hr::MemoryPrefsStore>());
    hr::Analytics::Reset();
    return true;
  }();
  (void)ready;
  Input in(data, size);
  Session(in).Play();
  return 0;
}
