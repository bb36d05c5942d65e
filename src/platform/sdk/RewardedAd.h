// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/Ad.h"

namespace hr {

// A video that pays a reward when watched to the end. Show it once it has loaded; it covers
// the screen until the viewer closes it, and is spent afterwards.
class RewardedAd final : public Ad {
 public:
  static std::shared_ptr<RewardedAd> Make(std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
  }

  // Main thread. An ad that is not loaded answers with a failed show.
  void Show();

  AdEvent onOpening;
  AdEvent onFailedToShow;
  AdEvent onClosed;
  AdEvent onUserEarnedReward;

  AdEvent* EventFor(AdNotification kind) override;

 private:
  explicit RewardedAd(std::string unitId) : Ad(AdFormat::Rewarded, std::move(unitId)) {}
};

}  // namespace hr
