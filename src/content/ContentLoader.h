// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

#include "content/ContentResult.h"
#include "content/GameContent.h"

namespace hr {
class Engine;
}
class MaterialLibrary;

// Loads the game's content from a resources folder: every Sections/*.json as a template in the
// engine's asset library, then Levels/LevelsConfig.json resolved against them.
class ContentLoader final {
 public:
  static constexpr const char* kSectionsFolder = "Sections";
  static constexpr const char* kLevelTable = "Levels/LevelsConfig.json";

  ContentLoader(hr::Engine& engine, MaterialLibrary& materials)
      : engine_(engine), materials_(materials) {}

  ContentResult<GameContent> Load(const std::filesystem::path& resourcesRoot);

 private:
  hr::Engine& engine_;
  MaterialLibrary& materials_;
};
