// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/sdk/Ad.h"

namespace hr {

// A full-screen advertisement between levels; spent once shown. Destroy one before making the
// next, so that its late answers are withdrawn.
class InterstitialAd final : public Ad {
 public:
  static std::shared_ptr<InterstitialAd> Make(std::string unitId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
  }

  // Main thread. An ad that is not loaded is not shown.
  void Show();

  AdEvent onOpening;
  // A show that did not come about (another ad was up, or the ad would not show): without
  // it, a game could never tell such a show from one still on the screen.
  AdEvent onFailedToShow;
  AdEvent onClosed;

  AdEvent* EventFor(AdNotification kind) override;

 private:
  explicit InterstitialAd(std::string unitId) : Ad(AdFormat::Interstitial, std::move(unitId)) {}
};

}  // namespace hr
