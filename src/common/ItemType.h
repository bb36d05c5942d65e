// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Rarity page of a skin in the store.
enum class ItemType : std::int32_t {
  None = 0,
  Common = 1,
  Rare = 2,
  Legend = 3,
};
