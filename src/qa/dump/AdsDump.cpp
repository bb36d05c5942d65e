// SPDX-License-Identifier: MIT
// The dump's "ads" section: both ad components and the simulated network.
#include "qa/DumpSections.h"

#include "platform/engine/Engine.h"
#include "platform/sdk/Ad.h"
#include "platform/sdk/AdNetwork.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "services/AdsController.h"
#include "services/FreeAdsUIController.h"

namespace qa::dump {
namespace {

// Reports the ad state from three independent places: the ads component's snapshot, the router's
// current ad type and the network's counters. Ads reads the first two through static instances and
// the third through the engine. Any of them can be absent without affecting the others; its key
// then holds null instead of disappearing, so a path to the key still resolves. ControllerOf and
// NetworkOf take pointers for that reason and do the null check themselves.
Json ControllerOf(const AdsController* ads) {
  if (!ads) return nullptr;
  // Taken once, so that the fields below all come from the same snapshot.
  const AdsController::Snapshot s = ads->snapshot();
  return {{"isVideoAdLoading", s.isVideoAdLoading},
          {"isLoadingInterstitial", s.isLoadingInterstitial},
          {"finishLoadBanner", s.finishLoadBanner},
          {"isWatchFinish", s.isWatchFinish},
          {"isRewardVideoReadyForPlay", s.isRewardVideoReadyForPlay},
          {"initialized", s.initialized},
          {"showingRewarded", s.showingRewarded},
          {"showingInterstitial", s.showingInterstitial},
          {"bannerVisible", s.bannerVisible},
          {"rewardedAd", s.rewardedAd},
          {"interstitial", s.interstitial},
          {"bannerView", s.bannerView},
          {"lastInterstitialDraw",
           s.lastInterstitialDraw ? Json(*s.lastInterstitialDraw) : Json(nullptr)},
          {"rewardsPaid", s.rewardsPaid},
          {"configError", s.configError}};
}

Json NetworkOf(const hr::AdNetwork* network) {
  if (!network) return nullptr;
  const hr::AdNetwork::Stats& stats = network->stats();
  // May be null, in which case "showing" is null below and no format is asked for.
  const hr::Ad* showing = network->showing();
  return {
      {"policy", network->policy().ToString()},
      {"showing", showing ? Json(std::string(hr::AdFormatName(showing->format()))) : Json(nullptr)},
      {"loads", stats.loads},
      {"shows", stats.shows},
      {"failedShows", stats.failedShows},
      {"closes", stats.closes},
      {"rewardsEarned", stats.rewardsEarned}};
}

}  // namespace

// The router is tested here because its one value has no helper to do it.
Json Ads(SessionView& session) {
  const FreeAdsUIController* router = FreeAdsUIController::Instance.get();
  return {{"AdsController", ControllerOf(AdsController::mInstance.get())},
          {"nowAdsType", router ? Json(AdsTypeName(router->NowAdsType())) : Json(nullptr)},
          {"network", NetworkOf(session.engine().Get<hr::AdNetwork>())}};
}

}  // namespace qa::dump
