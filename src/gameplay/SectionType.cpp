// SPDX-License-Identifier: MIT
#include "gameplay/SectionType.h"

#include <array>
#include <utility>

namespace {

// Converts section kinds to names and back by searching one shared table, so the two directions
// agree. Names must match exactly, including case; a kind missing from the table reads as
// "Unknown".
constexpr std::array<std::pair<SectionType, std::string_view>, 9> kNames{{
    {SectionType::Plain, "Plain"},
    {SectionType::Wall, "Wall"},
    {SectionType::NarrowGround, "NarrowGround"},
    {SectionType::Mount, "Mount"},
    {SectionType::StartPoint, "StartPoint"},
    {SectionType::FinalLine, "FinalLine"},
    {SectionType::Rope, "Rope"},
    {SectionType::PoliceWatch, "PoliceWatch"},
    {SectionType::Stairs, "Stairs"},
}};

}  // namespace

std::string_view SectionTypeName(SectionType type) {
  for (const auto& [value, name] : kNames)
    if (value == type) return name;
  return "Unknown";
}

// "Unknown" is not in the table, so it gives nullopt like other unlisted names.
std::optional<SectionType> SectionTypeFromName(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}
