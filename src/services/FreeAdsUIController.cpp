// SPDX-License-Identifier: MIT
#include "services/FreeAdsUIController.h"

#include "common/EventCenter.h"
#include "platform/engine/Engine.h"
#include "services/AdsController.h"

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;

// Keeps the purpose of the latest rewarded-video request and, when the controller reports a
// result, broadcasts a reward or a fail event carrying that purpose. There is one slot for it, so
// a second request made before the first is answered replaces its purpose.
void FreeAdsUIController::OnCreate() {
  if (FreeAdsUIController* live = Instance.get(); live && live != this) {
    engine().DestroyNow(sceneObject());
    return;
  }
  Instance = hr::Ref<FreeAdsUIController>(this);
  engine().KeepAcrossScenes(sceneObject());
  // Never removed: the router lives as long as the game, and a stale listener is skipped.
  EventCenter::AddListener(EGameEvent::eGameEvent_RewardVideoSuccess,
                           Callback<bool>(*this, &FreeAdsUIController::OnRewardVideoSuccess));
}

void FreeAdsUIController::ShowAds(AdsType adsType) {
  // Stored before the call, so that a result broadcast during it already finds this purpose.
  nowAdsType = adsType;
  if (AdsController* ads = AdsController::mInstance.get()) ads->ShowRewardedVideo();
}

void FreeAdsUIController::OnRewardVideoSuccess(bool isSuccess) {
  EventCenter::Broadcast(isSuccess ? EGameEvent::eGameEvent_AdsWatchFinishGetReward
                                   : EGameEvent::eGameEvent_AdsWatchFail,
                         nowAdsType);
}
