// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "platform/engine/Ref.h"

class SectionGround;
struct LevelsConfig;

// The level table generator's rule, which the camera rig's LevelInit runs on its fields: fifty
// recipes, each the start and end template, eight random pieces from three of the five pools
// (tier i/10 picks the element, i mod 10 the three pools) and the rival's tuning falling with
// the level index. Apart from the rig so that the level table tool runs it without a camera.
class LevelRecipes final {
 public:
  static constexpr int kLevelCount = 50;
  static constexpr int kTierSize = 10;
  static constexpr int kLength = 8;
  static constexpr std::size_t kPoolCount = 5;

  struct Pools {
    hr::Ref<SectionGround> startPoint;
    hr::Ref<SectionGround> endPoint;
    std::array<std::span<const hr::Ref<SectionGround>>, kPoolCount> plains;  // Plain1..Plain5
  };

  LevelRecipes() = delete;

  // Replaces the table's recipes. Throws std::logic_error without a table and
  // std::out_of_range at the first level that draws from an empty pool, leaving the levels
  // before it filled and the later slots empty.
  static void Fill(const std::shared_ptr<LevelsConfig>& table, const Pools& pools);
};
