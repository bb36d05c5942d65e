// SPDX-License-Identifier: MIT
#include "gameplay/LevelRecipes.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gameplay/LevelConfig.h"

// Rebuilds the level table without any random draw, so the same pools give the same recipes. The
// level index alone decides the tuning, the three pools and which element each pool contributes.
// Every recipe shares the start and end templates and the length.
void LevelRecipes::Fill(const std::shared_ptr<LevelsConfig>& table, const Pools& pools) {
  if (!table) throw std::logic_error("LevelInit: no level table is assigned");
  // The ten ways to choose three of the five pools, in lexicographic order.
  static constexpr std::array<std::array<int, 3>, 10> kCombinations{{
      {0, 1, 2},
      {0, 1, 3},
      {0, 1, 4},
      {0, 2, 3},
      {0, 2, 4},
      {0, 3, 4},
      {1, 2, 3},
      {1, 2, 4},
      {1, 3, 4},
      {2, 3, 4},
  }};
  auto& configs = table->Configs;
  // Drops all earlier recipes first, so none survives if a throw cuts the loop short.
  configs.assign(kLevelCount, LevelConfig{});
  for (int i = 0; i < kLevelCount; ++i) {
    LevelConfig& recipe = configs[static_cast<std::size_t>(i)];
    recipe = LevelConfig{};
    recipe.StartPoint = pools.startPoint;
    recipe.EndPoint = pools.endPoint;
    recipe.Length = kLength;
    // One single-precision multiplication, then one addition (ISO mode does not fuse them).
    const float index = static_cast<float>(i);
    // Both values fall in a straight line and stay above zero to the end: index 49 gives a rate of
    // about 0.01 and a time of about 0.04.
    const float rate = index * -0.01f;
    const float time = index * -0.04f;
    recipe.AIReactionRate = rate + 0.5f;
    recipe.AIReactionTime = time + 2.0f;
    // Index 37 is tier 3 with combination 7, {1, 2, 4}: element 3 of Plain2, Plain3 and Plain5.
    const int tier = i / kTierSize;
    for (int pool : kCombinations[static_cast<std::size_t>(i % kTierSize)]) {
      const auto& templates = pools.plains[static_cast<std::size_t>(pool)];
      if (templates.empty())
        throw std::out_of_range("LevelInit: pool Plain" + std::to_string(pool + 1) +
                                " is empty (level index " + std::to_string(i) + ")");
      // A pool shorter than the tier gives its last template: with three templates, tier 4 takes
      // element 2. The empty check above keeps the subtraction from wrapping round.
      const std::size_t k =
          std::min<std::size_t>(static_cast<std::size_t>(tier), templates.size() - 1);
      recipe.CanUsePrefabs.push_back(templates[k]);
    }
  }
}
