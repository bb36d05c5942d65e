// SPDX-License-Identifier: MIT
#include "gameplay/WalkType.h"

#include <array>
#include <string>
#include <utility>

namespace {

// Translates movement modes to names and back by scanning one small table, so both directions
// agree on the listed names.
constexpr std::array<std::pair<WalkType, std::string_view>, 7> kNames{{
    {WalkType::Idle, "Idle"},
    {WalkType::Crawl, "Crawl"},
    {WalkType::Run, "Run"},
    {WalkType::LeftCoverSneak, "LeftCoverSneak"},
    {WalkType::Rope, "Rope"},
    {WalkType::Climb, "Climb"},
    {WalkType::Sneak, "Sneak"},
}};

}  // namespace

std::string_view WalkTypeName(WalkType type) {
  for (const auto& [value, name] : kNames)
    if (value == type) return name;
  // Like an enumeration printed by value: unnamed values show as their number.
  thread_local std::string number;
  // The returned view points into this per-thread string, so the next unlisted value named on the
  // same thread overwrites it; copy the text to keep it.
  number = std::to_string(static_cast<std::int32_t>(type));
  return number;
}

std::optional<WalkType> WalkTypeFromName(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}
