// SPDX-License-Identifier: MIT
#include "common/EGameEvent.h"

#include <array>
#include <string_view>

namespace Tandel::Client::Game::Common {
namespace {

// An event's text is found by using its number as an index here, so the entries must stand in the
// order of the enumeration's values, 0 to 6, without a gap.
constexpr std::array<std::string_view, 7> kNames{
    "eGameEvent_RewardVideoSuccess",      "eGameEvent_AdsWatchFail",
    "eGameEvent_AdsWatchFinishGetReward", "eGameEvent_OnCoinChange",
    "eGameEvent_UnlockNewItem",           "eGameEvent_RefreshStoreItem",
    "eGameEvent_ChangeEquipItem",
};

}  // namespace

std::string EGameEventName(EGameEvent eventType) {
  const auto value = static_cast<std::int32_t>(eventType);
  // With seven names, 7 is the first number past the table and comes back as "7"; -1 comes back as
  // "-1".
  if (value < 0 || static_cast<std::size_t>(value) >= kNames.size()) return std::to_string(value);
  return std::string(kNames[static_cast<std::size_t>(value)]);
}

}  // namespace Tandel::Client::Game::Common
