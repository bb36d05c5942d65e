// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Kind of track section.
enum class SectionType : std::int32_t {
  // The values are written out, so reordering the entries does not renumber them.
  Plain = 0,
  Wall = 1,
  NarrowGround = 2,
  Mount = 3,
  StartPoint = 4,
  FinalLine = 5,
  Rope = 6,
  PoliceWatch = 7,
  Stairs = 8,
};

// The view refers to a string literal and never dangles.
std::string_view SectionTypeName(SectionType type);
std::optional<SectionType> SectionTypeFromName(std::string_view name);
