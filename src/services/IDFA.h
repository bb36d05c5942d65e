// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"

// The advertising-id stub: a tracking-permission request, the tracking status and the stored
// count of watched advertisements. This platform asks no tracking permission.
class IDFA final : public hr::Behaviour<IDFA> {
 public:
  static constexpr const char* kCountOfWatchAds = "CountOfWatchAds";  // preference key

  static void RequestIDFA();
  static int GetAdTrackingStatus();  // always 0
  static int GetCountOfWatchAds();   // 0 on a fresh install
  static void AddCountOfWatchAds();
};
