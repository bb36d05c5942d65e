// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/storage/PrefRange.h"

namespace Tandel::Client::Game::Common {

namespace detail {
inline constexpr std::array kCommonItemIds{1,   2,   3,   4,   5,   6,   7,   8,
                                           9,   10,  11,  12,  101, 102, 103, 104,
                                           105, 106, 107, 108, 109, 110, 111, 112};
inline constexpr std::array kRareItemIds{201, 202, 203, 204, 205, 206,
                                         207, 208, 209, 210, 211, 212};
}  // namespace detail

// The player's persistent state shared by menus, reward screens and services. Nothing is
// cached: every read asks the preferences store, every write goes straight into it, and the
// announcing setters broadcast only after the new value is stored, so a listener that reads
// back sees it.
class UserDataPrefs final {
 public:
  UserDataPrefs() = delete;

  // Item ids per store page, in display order. The legendary page is empty on purpose.
  static constexpr std::span<const int> ITEM_DATA_IDS_COMMON{detail::kCommonItemIds};
  static constexpr std::span<const int> ITEM_DATA_IDS_RARE{detail::kRareItemIds};
  static constexpr std::span<const int> ITEM_DATA_IDS_LEGENDARY{};

  // --- Switches ---
  static bool IsOpenMusic();
  static void SetMusic();
  static bool IsShock();
  static void SetShock();

  // --- Skins. Item 1 is always owned. ---
  static bool ItemIsUnlock(int id);
  // Broadcasts eGameEvent_UnlockNewItem with the id on every call.
  static void UnlockItem(int id);
  static int GetNowEquipItemId();
  // Stores an owned id and broadcasts eGameEvent_ChangeEquipItem; a locked id is ignored.
  static void SetNowEquipItemId(int id);

  // --- The skin being earned through won levels ---
  static int GetNowUnlockID();
  static void SetNowUnlockID(int id);
  static int GetNowUnlockProgress();
  // One step of progress, in percent.
  static void SetNowUnlockProgress();
  static void OnClearNowUnlockInfo();

  // --- Counters ---
  static int Key();
  static void Key(int value);
  static int Coin();
  // addNum may be negative (a purchase); broadcasts eGameEvent_OnCoinChange on every call.
  static void AddCoin(int addNum);

  // --- Level counter in pages of kLevelsPerPage ---
  static int GetLevelPage();
  static void SetLevelPage();
  static int GetRealNowLevel();
  static int GetRealNowUILevel();
  static void OnSetNextLevel();

  // Every key the store keeps outside the per-item unlock keys, with its value as the game
  // reads it (defaults included), in the store's own key names.
  struct Reading {
    std::string_view key;
    int value;
  };
  static std::vector<Reading> ReadAll();

  static constexpr int kUnlockProgressStep = 20;  // percent per won level
  static constexpr int kLevelsPerPage = 20;
  // Far beyond any real play; the paged counter stops there instead of running on.
  static constexpr int kMaxLevel = 1'000'000;
  // What the level counters may hold: a save file holding a value outside is damaged. The
  // other counters saturate at the ends of an int and accept any value.
  static constexpr std::array<hr::PrefRange, 2> kPrefRanges{{
      {"RealNowLevel", 1, kMaxLevel},
      {"GetLevelCount", 0, kMaxLevel / kLevelsPerPage},
  }};
};

}  // namespace Tandel::Client::Game::Common
