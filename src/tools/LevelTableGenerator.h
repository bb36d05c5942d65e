// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentError.h"
#include "gameplay/LevelRecipes.h"

class SectionTemplates;
struct LevelsConfig;

// The level table generator as an authoring tool: reads the pools file
// (resources/Levels/pools.json), runs the camera rig's generator rule (LevelRecipes, what
// GameController::LevelInit runs) on the named templates and saves the table it fills. It reads
// and writes through the game's own content layer, so that the tool writes exactly what the game
// reads.
class LevelTableGenerator final {
 public:
  static constexpr std::size_t kPoolCount = LevelRecipes::kPoolCount;
  static constexpr std::array<std::string_view, kPoolCount> kPoolKeys{"Plain1", "Plain2", "Plain3",
                                                                      "Plain4", "Plain5"};

  // The pools file: template names, Plain1..Plain5 in that order.
  struct Pools {
    std::string startPoint;
    std::string endPoint;
    std::array<std::vector<std::string>, kPoolCount> plains;
  };

  // A mistake in the pools file or in what it names, worded for the content author (file and
  // entry named).
  using Error = ContentError;

  // Refuses a value that is not an object, a missing or unknown key, a wrong type. An empty
  // pool is let through: the generator itself reports it, naming the level that needs it.
  static Pools ParsePools(const nlohmann::json& document, std::string_view shownPath);
  // Also refuses a missing file and bad JSON.
  static Pools ReadPools(const std::filesystem::path& file);

  // Fills `into` with the generated recipes. Throws Error for a name that is no template; lets
  // the rule's own errors through (std::logic_error without a table, std::out_of_range at the
  // first level that draws from an empty pool), leaving `into` as the rule left it.
  static void Generate(const Pools& pools, const SectionTemplates& templates,
                       const std::shared_ptr<LevelsConfig>& into, std::string_view shownPath);

  // The whole tool: pools file in, table file out. Returns an empty string on success, else
  // one line for the author. A table that the game would refuse to load is not written. The
  // table is written to a temporary file beside `out` and renamed over it only when complete,
  // so a failure leaves `out` as it was.
  static std::string GenerateFile(const std::filesystem::path& poolsFile,
                                  const std::filesystem::path& out,
                                  const SectionTemplates& templates);
};
