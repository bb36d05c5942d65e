// SPDX-License-Identifier: MIT
#include "platform/sdk/RewardedAd.h"

#include "platform/sdk/AdNetwork.h"

namespace hr {

// Passes the ad to the network as a shared pointer, so a shared_ptr must already own it, and maps
// the four show notifications to its events; other kinds go to Ad.
void RewardedAd::Show() {
  if (AdNetwork* network = AdNetwork::Find()) network->Show(shared_from_this());
}

AdEvent* RewardedAd::EventFor(AdNotification kind) {
  switch (kind) {
    case AdNotification::Opening:
      return &onOpening;
    case AdNotification::FailedToShow:
      return &onFailedToShow;
    case AdNotification::Closed:
      return &onClosed;
    case AdNotification::EarnedReward:
      return &onUserEarnedReward;
    default:
      return Ad::EventFor(kind);
  }
}

}  // namespace hr
