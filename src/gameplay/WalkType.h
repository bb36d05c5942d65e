// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Movement mode of a runner. The enumerator names also form resource paths and log lines.
enum class WalkType : std::int32_t {
  Idle = -1,
  Crawl = 0,
  Run = 1,
  LeftCoverSneak = 2,
  Rope = 3,
  Climb = 4,
  Sneak = 5,
};

// "Crawl" for Crawl; the decimal value for a value outside the enumeration.
std::string_view WalkTypeName(WalkType type);
std::optional<WalkType> WalkTypeFromName(std::string_view name);
