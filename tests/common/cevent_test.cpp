// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "common/AdsType.h"
#include "common/CEvent.h"

namespace common_test {
namespace {

using Tandel::Client::Game::Common::CEvent;
using Tandel::Client::Game::Common::EGameEvent;

// A default-built record reports eGameEvent_RewardVideoSuccess, so a forgotten id cannot be told
// apart from a real event of that kind.
TEST(CEventTest, ARecordWithoutAnIdCarriesIdZero) {
  EXPECT_EQ(CEvent().GetEventId(), EGameEvent::eGameEvent_RewardVideoSuccess);
  EXPECT_EQ(CEvent(EGameEvent::eGameEvent_UnlockNewItem).GetEventId(),
            EGameEvent::eGameEvent_UnlockNewItem);
}

TEST(CEventTest, ParamsAreNamedReplacedCountedAndAbsentOnesHaveNoValue) {
  CEvent evt(EGameEvent::eGameEvent_AdsWatchFinishGetReward);
  EXPECT_EQ(evt.GetParamCount(), 0u);
  evt.AddParam("type", AdsType::TripleReward);
  evt.AddParam("coins", 30);
  // Reusing a name replaces the value and may change its type: "type" goes from an AdsType to a
  // string, and the count stays at 2.
  evt.AddParam("type", std::string("replaced"));
  EXPECT_EQ(evt.GetParamCount(), 2u);
  EXPECT_EQ(std::any_cast<std::string>(evt.GetParam("type")), "replaced");
  EXPECT_EQ(std::any_cast<int>(evt.GetParam("coins")), 30);
  EXPECT_TRUE(evt.HasParam("coins"));
  EXPECT_FALSE(evt.HasParam("keys"));
  EXPECT_FALSE(evt.GetParam("keys").has_value());
}

TEST(CEventTest, TheParamListIsTheRecordsOwnMap) {
  CEvent evt;
  // The write goes through the returned reference; if the list were returned as a copy, the entry
  // would be lost and both checks would fail.
  evt.GetParamList()["direct"] = 5;
  EXPECT_TRUE(evt.HasParam("direct"));
  EXPECT_EQ(evt.GetParamCount(), 1u);
}

}  // namespace
}  // namespace common_test
