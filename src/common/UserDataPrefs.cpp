// SPDX-License-Identifier: MIT
#include "common/UserDataPrefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/EventCenter.h"
#include "platform/storage/PlayerPrefs.h"

namespace Tandel::Client::Game::Common {
namespace {

using hr::PlayerPrefs;

// Stores the player's settings, items and progress as integers in PlayerPrefs, one fixed key per
// value, with each getter supplying the value a missing key stands for. Relative changes read the
// old value through the getter, add with saturation and write the result back. The setters that
// announce a change store first and broadcast second, so an exception from a listener reaches the
// caller with the value already written. Renaming a key would leave values saved under the old
// name unread.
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
// The ranges above are picked by position, so this stops the build when kPrefRanges is reordered
// or a key is renamed in one place only.
static_assert(kRealLevelRange.key == kRealLevelKey && kLevelPageRange.key == kLevelPageKey);

// Counters stop at the ends of the stored 32-bit range instead of wrapping: a balance that
// jumped from the top to the bottom would be a far worse surprise than one that stops.
int Saturate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// The sum is formed in 64 bits because int overflow is undefined: 2147483647 plus 1 is clamped
// back to 2147483647.
int SaturatingAdd(int value, int delta) {
  return Saturate(std::int64_t{value} + delta);
}

// A missing key counts as on; a stored zero or negative number counts as off.
bool IsOn(const char* key) {
  return PlayerPrefs::GetInt(key, kSwitchOn) > 0;
}

// On a fresh store the first toggle writes 0, since the missing key already reads as on.
void Toggle(const char* key) {
  PlayerPrefs::SetInt(key, IsOn(key) ? kSwitchOff : kSwitchOn);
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
  // Answered without the store, so item 1 needs no saved key and can always be equipped.
  if (id == kAlwaysOwnedItemId) return true;
  return PlayerPrefs::GetInt(ItemKey(id), 0) > 0;
}

void UserDataPrefs::UnlockItem(int id) {
  PlayerPrefs::SetInt(ItemKey(id), 1);
  // The argument is an int, so listeners of this id must be Callback<int>; any other listener type
  // makes the broadcast throw.
  EventCenter::Broadcast(EGameEvent::eGameEvent_UnlockNewItem, id);
}

int UserDataPrefs::GetNowEquipItemId() {
  return PlayerPrefs::GetInt(kEquipKey, kDefaultEquipItemId);
}

void UserDataPrefs::SetNowEquipItemId(int id) {
  // Checked before anything is written, so a locked id causes neither a store nor a broadcast.
  if (!ItemIsUnlock(id)) return;
  PlayerPrefs::SetInt(kEquipKey, id);
  // Sent without arguments, to Callback<> listeners; they read the new id back through
  // GetNowEquipItemId.
  EventCenter::Broadcast(EGameEvent::eGameEvent_ChangeEquipItem);
}

int UserDataPrefs::GetNowUnlockID() {
  return PlayerPrefs::GetInt(kUnlockIdKey, 0);
}

void UserDataPrefs::SetNowUnlockID(int id) {
  PlayerPrefs::SetInt(kUnlockIdKey, id);
}

int UserDataPrefs::GetNowUnlockProgress() {
  return PlayerPrefs::GetInt(kUnlockProgressKey, 0);
}

// Five calls lead from 0 to 100. No limit is applied at 100; OnClearNowUnlockInfo sets the
// progress back to 0.
void UserDataPrefs::SetNowUnlockProgress() {
  PlayerPrefs::SetInt(kUnlockProgressKey,
                      SaturatingAdd(GetNowUnlockProgress(), kUnlockProgressStep));
}

void UserDataPrefs::OnClearNowUnlockInfo() {
  PlayerPrefs::SetInt(kUnlockIdKey, 0);
  PlayerPrefs::SetInt(kUnlockProgressKey, 0);
}

int UserDataPrefs::Key() {
  return PlayerPrefs::GetInt(kKeyKey, 0);
}

void UserDataPrefs::Key(int value) {
  PlayerPrefs::SetInt(kKeyKey, value);
}

int UserDataPrefs::Coin() {
  return PlayerPrefs::GetInt(kCoinKey, 0);
}

void UserDataPrefs::AddCoin(int addNum) {
  PlayerPrefs::SetInt(kCoinKey, SaturatingAdd(Coin(), addNum));
  // Listeners get no amount and ask Coin() for the new balance.
  EventCenter::Broadcast(EGameEvent::eGameEvent_OnCoinChange);
}

int UserDataPrefs::GetLevelPage() {
  return PlayerPrefs::GetInt(kLevelPageKey, 0);
}

void UserDataPrefs::SetLevelPage() {
  // The page stops at 1,000,000 / 20 = 50,000, the upper end of its range.
  PlayerPrefs::SetInt(kLevelPageKey, kLevelPageRange.Clamp(SaturatingAdd(GetLevelPage(), 1)));
}

int UserDataPrefs::GetRealNowLevel() {
  return PlayerPrefs::GetInt(kRealLevelKey, kFirstLevel);
}

int UserDataPrefs::GetRealNowUILevel() {
  // Page 2, level 5 shows as 5 + 2 * 20 = 45. The product is formed in 64 bits because the stored
  // page is not clamped when read and could overflow an int.
  return Saturate(std::int64_t{GetRealNowLevel()} + std::int64_t{GetLevelPage()} * kLevelsPerPage);
}

void UserDataPrefs::OnSetNextLevel() {
  const int level = GetRealNowLevel();
  // Levels run from 1 to 20 within a page. After level 20 of page 0, shown as 20, come page 1 and
  // level 1, shown as 21, so the shown number rises by one.
  if (level != kLevelsPerPage) {
    PlayerPrefs::SetInt(kRealLevelKey, kRealLevelRange.Clamp(SaturatingAdd(level, 1)));
    return;
  }
  SetLevelPage();
  PlayerPrefs::SetInt(kRealLevelKey, kFirstLevel);
}

std::vector<UserDataPrefs::Reading> UserDataPrefs::ReadAll() {
  // Switches are reported as 1 or 0 whatever number is stored: a saved 5 reads as 1. The keys are
  // string literals, so the views in the result stay valid.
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
