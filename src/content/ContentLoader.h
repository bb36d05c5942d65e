// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

#include "content/ContentResult.h"
#include "content/GameContent.h"

namespace hr {
class Engine;
}
class CutSceneMaker;
class MaterialLibrary;

// Loads the game's content from a resources folder: every Sections/*.json as a template in the
// engine's asset library, then Levels/LevelsConfig.json resolved against them.
class ContentLoader final {
 public:
  static constexpr const char* kSectionsFolder = "Sections";
  static constexpr const char* kLevelTable = "Levels/LevelsConfig.json";

  // `cutscenes` makes the finish pieces' cut-scene players (see SectionLoader).
  ContentLoader(hr::Engine& engine, MaterialLibrary& materials, CutSceneMaker* cutscenes = nullptr)
      : engine_(engine), materials_(materials), cutscenes_(cutscenes) {}

  ContentResult<GameContent> Load(const std::filesystem::path& resourcesRoot);

 private:
  hr::Engine& engine_;
  MaterialLibrary& materials_;
  CutSceneMaker* cutscenes_;
};
