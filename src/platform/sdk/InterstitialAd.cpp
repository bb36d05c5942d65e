// SPDX-License-Identifier: MIT
#include "platform/sdk/InterstitialAd.h"

#include "platform/sdk/AdNetwork.h"

namespace hr {

// Passes the ad to the AdNetwork, if one is found, and maps the opening, failed-show and closed
// notifications to this class's events, leaving the others to Ad.
void InterstitialAd::Show() {
  if (AdNetwork* network = AdNetwork::Find()) network->Show(shared_from_this());
}

AdEvent* InterstitialAd::EventFor(AdNotification kind) {
  switch (kind) {
    case AdNotification::Opening:
      return &onOpening;
    case AdNotification::FailedToShow:
      return &onFailedToShow;
    case AdNotification::Closed:
      return &onClosed;
    default:
      return Ad::EventFor(kind);
  }
}

}  // namespace hr
