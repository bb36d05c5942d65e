// SPDX-License-Identifier: MIT
#include "services/IDFA.h"

#include "platform/storage/Preferences.h"

// Keeps the count of watched advertisements in the preferences; the permission request does
// nothing and the status is constant.
void IDFA::RequestIDFA() {}

int IDFA::GetAdTrackingStatus() {
  return 0;
}

int IDFA::GetCountOfWatchAds() {
  return hr::Preferences::GetInt(kCountOfWatchAds, 0);
}

void IDFA::AddCountOfWatchAds() {
  hr::Preferences::SetInt(kCountOfWatchAds, GetCountOfWatchAds() + 1);
}
