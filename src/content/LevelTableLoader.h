// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/ContentResult.h"

class SectionTemplates;
struct LevelsConfig;

// Reads the level table (resources/Levels/LevelsConfig.json) and resolves its template names
// against the loaded templates. Refused, with the file and the entry named: an empty table, a
// recipe with random pieces but an empty pool, a name that is no template, a negative (or
// absurdly long) Length, a finish template without a finish line, a wrong JSON type.
class LevelTableLoader final {
 public:
  // More middle pieces than this is a typo, not a level: refused rather than built for minutes.
  static constexpr int kMaxLength = 1000;

  explicit LevelTableLoader(const SectionTemplates& templates) : templates_(templates) {}

  ContentResult<std::shared_ptr<LevelsConfig>> Parse(const nlohmann::json& document,
                                                     std::string_view shownPath) const;
  ContentResult<std::shared_ptr<LevelsConfig>> LoadFile(const std::filesystem::path& file) const;

 private:
  const SectionTemplates& templates_;
};
