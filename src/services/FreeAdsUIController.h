// SPDX-License-Identifier: MIT
#pragma once

#include "common/AdsType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

// The rewarded-ad router: screens ask it for a rewarded video with a purpose, and it turns the
// ads controller's plain success report into an event that carries that purpose, so that only
// the screen that asked pays. One router per process.
class FreeAdsUIController final : public hr::Behaviour<FreeAdsUIController> {
 public:
  static inline hr::Ref<FreeAdsUIController> Instance;

  // Records the purpose, whether or not an ad can be shown now, then asks for the video.
  void ShowAds(AdsType adsType);
  // Listener of eGameEvent_RewardVideoSuccess.
  void OnRewardVideoSuccess(bool isSuccess);

  void OnCreate() override;  // registers, or removes a second router at once

  // The purpose of the latest request, for the state dump.
  AdsType NowAdsType() const { return nowAdsType; }

 private:
  AdsType nowAdsType = AdsType::None;
};
