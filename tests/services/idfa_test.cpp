// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>

#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"
#include "services/IDFA.h"

namespace services_test {
namespace {

// Counts two watched ads through IDFA and reads the total back from both IDFA and the stored
// preference. An empty in-memory store is bound first so the count starts at zero, and the earlier
// store is bound again afterwards.
TEST(IdfaTest, TheWatchedAdsCounterStartsAtZeroAndCountsUp) {
  const auto previous = hr::Preferences::Bind(std::make_shared<hr::MemoryPrefsStore>());
  IDFA::RequestIDFA();
  EXPECT_EQ(IDFA::GetAdTrackingStatus(), 0);
  EXPECT_EQ(IDFA::GetCountOfWatchAds(), 0);
  IDFA::AddCountOfWatchAds();
  IDFA::AddCountOfWatchAds();
  EXPECT_EQ(IDFA::GetCountOfWatchAds(), 2);
  EXPECT_EQ(hr::Preferences::GetInt("CountOfWatchAds"), 2);
  hr::Preferences::Bind(previous);
}

}  // namespace
}  // namespace services_test
