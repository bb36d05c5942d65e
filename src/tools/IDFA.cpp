// SPDX-License-Identifier: MIT
#include "tools/IDFA.h"

#include "platform/storage/PlayerPrefs.h"

// Counts watched advertisements by reading the stored preference and writing it back plus one; the
// tracking calls are inert.
void IDFA::RequestIDFA() {}

int IDFA::GetAdTrackingStatus() {
  return 0;
}

int IDFA::GetCountOfWatchAds() {
  return hr::PlayerPrefs::GetInt(kCountOfWatchAds, 0);
}

void IDFA::AddCountOfWatchAds() {
  hr::PlayerPrefs::SetInt(kCountOfWatchAds, GetCountOfWatchAds() + 1);
}
