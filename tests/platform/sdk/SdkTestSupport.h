// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/Screen.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/BannerView.h"
#include "platform/sdk/InterstitialAd.h"
#include "platform/sdk/RewardedAd.h"
#include "platform/ui/UiSystem.h"

namespace hr::test {

using Strings = std::vector<std::string>;

// What the SDK raised, in raising order, as "label:kind"; heard on the SDK thread, read on the
// main thread. A notification raised anywhere but on the SDK thread is marked "!main".
class NotificationLog final {
 public:
  void Attach(Ad& ad, const std::string& label) {
    for (AdNotification kind :
         {AdNotification::Loaded, AdNotification::FailedToLoad, AdNotification::Opening,
          AdNotification::FailedToShow, AdNotification::Closed, AdNotification::EarnedReward}) {
      AdEvent* event = ad.EventFor(kind);
      if (!event) continue;
      event->Attach([this, label, kind](const std::shared_ptr<Ad>&, const AdEventArgs& args) {
        std::string line = label + ":" + std::string(AdNotificationName(kind));
        if (!args.message.empty()) line += "(" + args.message + ")";
        if (!args.raisedOnSdkThread) line += "!main";
        std::lock_guard lock(mutex_);
        heard_.push_back(std::move(line));
      });
    }
  }
  // What was heard since the last call.
  Strings Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(heard_, {});
  }

 private:
  std::mutex mutex_;
  Strings heard_;
};

// An engine with the UI and a deterministic ad network on a full reference-size screen.
class AdNetworkFixture : public ::testing::Test {
 protected:
  explicit AdNetworkFixture(AdPolicy policy = AdPolicy::Default(true)) {
    Debug::SetConsoleEnabled(false);
    Screen::Reset();
    engine.Install<UiSystem>();
    network = &engine.Install<AdNetwork>(AdNetwork::Options{.policy = policy});
  }
  ~AdNetworkFixture() override { Debug::SetConsoleEnabled(true); }

  void Frames(int count) { engine.RunFrames(count); }
  // Whole frames covering the seconds.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / Time::kFixedStep + 0.5)); }
  std::shared_ptr<RewardedAd> LoadedRewarded(const std::string& label = "r") {
    auto ad = RewardedAd::Make("unit/rewarded");
    log.Attach(*ad, label);
    ad->Load({});
    Seconds(network->policy().rewarded.latency + 0.05);
    EXPECT_TRUE(ad->IsLoaded());
    log.Take();
    return ad;
  }

  NotificationLog log;  // outlives the network, whose thread may still be raising
  Engine engine;
  AdNetwork* network = nullptr;
};

}  // namespace hr::test
