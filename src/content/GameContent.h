// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "content/SectionTemplates.h"
#include "gameplay/LevelConfig.h"

// Everything the game scene needs from the resources folder.
struct GameContent {
  SectionTemplates templates;
  std::shared_ptr<LevelsConfig> levels;
};
