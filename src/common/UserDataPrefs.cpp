// SPDX-License-Identifier: MIT
#include "common/UserDataPrefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/EventCenter.h"
#include "platform/storage/Preferences.h"

namespace Tandel::Client::Game::Common {
namespace {

using hr::Preferences;

// Stores the player's progress as integers in the preferences store, each under a fixed key with
// its own default for a missing one. Switches and item ownership are numbers tested against zero,
// running totals go through a saturating add, and the two level counters are also clamped to their
// ranges on writing. The level is split into a page count and a level within the page, which
// OnSetNextLevel advances together and GetRealNowUILevel joins again for display.
constexpr const char* kMusicKey = "IsOpenMusic";
constexpr const char* kShockKey = "IsShock";
constexpr const char* kItemKeyPrefix = "Item_";
constexpr const char* kEquipKey = "NowEquipItemId";
constexpr const char* kUnlockIdKey = "NowUnlockID";
constexpr const char* kUnlockProgressKey = "NowUnlockProgress";
constexpr const char* kKeyKey = "Play_Key";
constexpr const char* kCoinKey = "Play_Coin";
constexpr const char* kLevelPageKey = "GetLevelCount";
constexpr const char* kRealLevelKey = "RealNowLevel";

constexpr int kSwitchOn = 1;
constexpr int kSwitchOff = 0;
constexpr int kAlwaysOwnedItemId = 1;
constexpr int kDefaultEquipItemId = 1;
constexpr int kFirstLevel = 1;

constexpr const hr::PrefRange& kRealLevelRange = UserDataPrefs::kPrefRanges[0];
constexpr const hr::PrefRange& kLevelPageRange = UserDataPrefs::kPrefRanges[1];
// The ranges are picked by index, so reordering kPrefRanges would clamp each counter with the
// other's bounds; this stops the build instead.
static_assert(kRealLevelRange.key == kRealLevelKey && kLevelPageRange.key == kLevelPageKey);

// Counters stop at the ends of the stored 32-bit range instead of wrapping: a balance that
// jumped from the top to the bottom would be a far worse surprise than one that stops.
int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// Adds in 64 bits, where two ints cannot overflow: 2147483647 + 1 stays 2147483647.
int SaturatingAdd(int value, int delta) {
  return Saturate(std::int64_t{value} + delta);
}

// A key that was never written counts as on, as does any stored value above 0.
bool IsOn(const char* key) {
  return Preferences::GetInt(key, kSwitchOn) > 0;
}

// The first toggle of a missing key stores 0, because the missing key already reads as on.
void Toggle(const char* key) {
  Preferences::SetInt(key, IsOn(key) ? kSwitchOff : kSwitchOn);
}

std::string ItemKey(int id) {
  return kItemKeyPrefix + std::to_string(id);
}

}  // namespace

bool UserDataPrefs::IsOpenMusic() {
  return IsOn(kMusicKey);
}

void UserDataPrefs::SetMusic() {
  Toggle(kMusicKey);
}

bool UserDataPrefs::IsShock() {
  return IsOn(kShockKey);
}

void UserDataPrefs::SetShock() {
  Toggle(kShockKey);
}

bool UserDataPrefs::ItemIsUnlock(int id) {
  // Item 1 needs no stored key, so the default equipped item is owned from the first start.
  if (id == kAlwaysOwnedItemId) return true;
  return Preferences::GetInt(ItemKey(id), 0) > 0;
}

void UserDataPrefs::UnlockItem(int id) {
  Preferences::SetInt(ItemKey(id), 1);
  EventCenter::Broadcast(EGameEvent::eGameEvent_UnlockNewItem, id);
}

int UserDataPrefs::GetNowEquipItemId() {
  return Preferences::GetInt(kEquipKey, kDefaultEquipItemId);
}

void UserDataPrefs::SetNowEquipItemId(int id) {
  // A refused id returns before the broadcast, so listeners hear nothing of it.
  if (!ItemIsUnlock(id)) return;
  Preferences::SetInt(kEquipKey, id);
  EventCenter::Broadcast(EGameEvent::eGameEvent_ChangeEquipItem);
}

int UserDataPrefs::GetNowUnlockID() {
  return Preferences::GetInt(kUnlockIdKey, 0);
}

void UserDataPrefs::SetNowUnlockID(int id) {
  Preferences::SetInt(kUnlockIdKey, id);
}

int UserDataPrefs::GetNowUnlockProgress() {
  return Preferences::GetInt(kUnlockProgressKey, 0);
}

// Five calls from 0 reach 100. Nothing here stops at 100; OnClearNowUnlockInfo sets the progress
// back to 0.
void UserDataPrefs::SetNowUnlockProgress() {
  Preferences::SetInt(kUnlockProgressKey,
                      SaturatingAdd(GetNowUnlockProgress(), kUnlockProgressStep));
}

void UserDataPrefs::OnClearNowUnlockInfo() {
  Preferences::SetInt(kUnlockIdKey, 0);
  Preferences::SetInt(kUnlockProgressKey, 0);
}

int UserDataPrefs::Key() {
  return Preferences::GetInt(kKeyKey, 0);
}

// Overwrites the count and broadcasts nothing, unlike AddCoin.
void UserDataPrefs::Key(int value) {
  Preferences::SetInt(kKeyKey, value);
}

int UserDataPrefs::Coin() {
  return Preferences::GetInt(kCoinKey, 0);
}

void UserDataPrefs::AddCoin(int addNum) {
  Preferences::SetInt(kCoinKey, SaturatingAdd(Coin(), addNum));
  EventCenter::Broadcast(EGameEvent::eGameEvent_OnCoinChange);
}

int UserDataPrefs::GetLevelPage() {
  return Preferences::GetInt(kLevelPageKey, 0);
}

void UserDataPrefs::SetLevelPage() {
  Preferences::SetInt(kLevelPageKey, kLevelPageRange.Clamp(SaturatingAdd(GetLevelPage(), 1)));
}

int UserDataPrefs::GetRealNowLevel() {
  return Preferences::GetInt(kRealLevelKey, kFirstLevel);
}

int UserDataPrefs::GetRealNowUILevel() {
  // Page 2, level 5 gives 5 + 2 * 20 = 45. The sum is done in 64 bits because a stored page is not
  // clamped on reading and its product could overflow an int.
  return Saturate(std::int64_t{GetRealNowLevel()} + std::int64_t{GetLevelPage()} * kLevelsPerPage);
}

void UserDataPrefs::OnSetNextLevel() {
  const int level = GetRealNowLevel();
  // Level 19 becomes 20 on the same page; level 20 skips this branch and opens the next page at
  // level 1. From page 0 the displayed number then goes from 20 to 1 + 1 * 20 = 21.
  if (level != kLevelsPerPage) {
    Preferences::SetInt(kRealLevelKey, kRealLevelRange.Clamp(SaturatingAdd(level, 1)));
    return;
  }
  SetLevelPage();
  Preferences::SetInt(kRealLevelKey, kFirstLevel);
}

// Goes through the getters so that defaults show up, and writes each switch as 1 or 0 whatever
// number is stored.
std::vector<UserDataPrefs::Reading> UserDataPrefs::ReadAll() {
  return {{kMusicKey, IsOpenMusic() ? kSwitchOn : kSwitchOff},
          {kShockKey, IsShock() ? kSwitchOn : kSwitchOff},
          {kEquipKey, GetNowEquipItemId()},
          {kUnlockIdKey, GetNowUnlockID()},
          {kUnlockProgressKey, GetNowUnlockProgress()},
          {kKeyKey, Key()},
          {kCoinKey, Coin()},
          {kLevelPageKey, GetLevelPage()},
          {kRealLevelKey, GetRealNowLevel()}};
}

}  // namespace Tandel::Client::Game::Common
