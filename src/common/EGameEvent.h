// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace Tandel::Client::Game::Common {

// Ids of the event center. The numbers are fixed: logs and tools name events by them.
enum class EGameEvent : std::int32_t {
  eGameEvent_RewardVideoSuccess = 0,
  eGameEvent_AdsWatchFail = 1,
  eGameEvent_AdsWatchFinishGetReward = 2,
  eGameEvent_OnCoinChange = 3,
  eGameEvent_UnlockNewItem = 4,
  eGameEvent_RefreshStoreItem = 5,
  eGameEvent_ChangeEquipItem = 6,
};

// The enumerator name ("eGameEvent_OnCoinChange"); a value outside the enumeration is written
// as its number, so a stray cast still reads sensibly in a message.
std::string EGameEventName(EGameEvent eventType);

}  // namespace Tandel::Client::Game::Common
