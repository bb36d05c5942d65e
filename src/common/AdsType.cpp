// SPDX-License-Identifier: MIT
#include "common/AdsType.h"

#include <array>
#include <string_view>

namespace {

// The order must match the enumerator values, since AdsTypeName uses the value as an index: 1
// gives "TripleReward", while 7 is past the end and gives "7".
constexpr std::array<std::string_view, 7> kNames{
    "None", "TripleReward", "OrnamentUnlock", "GetKey", "Turntable", "StoreGetCoin", "FailGame"};

}  // namespace

std::string AdsTypeName(AdsType type) {
  const auto value = static_cast<std::int32_t>(type);
  if (value < 0 || static_cast<std::size_t>(value) >= kNames.size()) return std::to_string(value);
  return std::string(kNames[static_cast<std::size_t>(value)]);
}
