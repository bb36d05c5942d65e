// SPDX-License-Identifier: MIT
#include "platform/sdk/BannerView.h"

#include "platform/sdk/AdNetwork.h"

namespace hr {

// Forwards showing and hiding to the network found at call time; without one, both do nothing.
void BannerView::Show() {
  if (AdNetwork* network = AdNetwork::Find()) network->ShowBanner(*this);
}

void BannerView::Hide() {
  if (AdNetwork* network = AdNetwork::Find()) network->HideBanner(*this);
}

}  // namespace hr
