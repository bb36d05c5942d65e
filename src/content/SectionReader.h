// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentResult.h"
#include "content/SectionPlan.h"

// Reads and checks section template files (resources/Sections/<Name>.json) without making
// anything of them: the game's loader builds the templates from what it reads, and the level
// table tool needs no more than this. A bad template is refused with a message naming the file
// and the entry.
class SectionReader final {
 public:
  // What one template may hold. A piece of the game holds a handful of each; a template far
  // beyond is a generator gone wrong, and every level would copy all of it twice.
  static constexpr std::size_t kMaxCoins = 50;
  static constexpr std::size_t kMaxZones = 16;
  static constexpr std::size_t kMaxShapes = 100;  // each of background and geometry
  // A stair direction shorter than this gives no direction a float can be sure of.
  static constexpr float kMinDirectionLength = 0.001f;

  SectionReader() = delete;

  // One template. `expectedName` is the file's stem, which the document's "name" must equal;
  // `shownPath` is how messages name the file.
  static ContentResult<SectionPlan> Read(const nlohmann::json& document,
                                         std::string_view expectedName, std::string_view shownPath);
  static ContentResult<SectionPlan> ReadFile(const std::filesystem::path& file);
  // The *.json files of a template folder, in file-name order; refused when the folder is
  // missing, cannot be listed or holds none.
  static ContentResult<std::vector<std::filesystem::path>> ListFolder(
      const std::filesystem::path& folder);
};
