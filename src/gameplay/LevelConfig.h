// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/engine/Ref.h"

class SectionGround;

// One level's recipe: the pieces to build from and the rival's reaction tuning.
struct LevelConfig {
  hr::Ref<SectionGround> StartPoint;
  std::vector<hr::Ref<SectionGround>> CanUsePrefabs;
  hr::Ref<SectionGround> EndPoint;
  int Length = 8;
  float AIReactionRate = 0.0f;
  float AIReactionTime = 0.0f;
};

// The level table.
struct LevelsConfig {
  std::vector<LevelConfig> Configs;
};
