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
  AdEvent onClosed;

  AdEvent* EventFor(AdNotification kind) override;

 private:
  explicit InterstitialAd(std::string unitId) : Ad(AdFormat::Interstitial, std::move(unitId)) {}
};

}  // namespace hr
