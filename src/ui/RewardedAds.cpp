// SPDX-License-Identifier: MIT
#include "ui/RewardedAds.h"

void RewardedAds::Show(AdsType /*adsType*/) {
  // Until the rewarded-ad router is in the game, a request is dropped, as the router drops one
  // while no video has loaded: no reward follows and the screen stays as it is.
}
