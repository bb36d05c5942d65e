// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace hr {

// The whole numbers a preference key may hold, bounds included. A save file whose value lies
// outside was damaged or edited: the value is refused when the file is opened.
struct PrefRange {
  std::string_view key;
  std::int32_t min = 0;
  std::int32_t max = 0;

  constexpr bool Contains(std::int32_t value) const { return value >= min && value <= max; }
  constexpr std::int32_t Clamp(std::int32_t value) const {
    return value < min ? min : value > max ? max : value;
  }
};

}  // namespace hr
