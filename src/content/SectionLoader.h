// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/ContentResult.h"
#include "content/SectionPlan.h"
#include "content/SectionTemplates.h"
#include "platform/engine/Ref.h"

namespace hr {
class Engine;
class SceneObject;
}  // namespace hr
class CutSceneMaker;
class MaterialLibrary;
class SectionGround;

// Turns section template files (resources/Sections/<Name>.json) into templates in the engine's
// asset library: the SectionGround root with its StartPoint/EndPoint markers and optional
// Background, one child a trigger zone (ReadyZone, LockZone, StairChange, FinalLine), a "Gold"
// child a coin (with its visible "Coin" child and the pickup sound), the geometry to draw, and on
// a finish piece the cut-scene's cast (see CutSceneBuilder).
// A bad template is refused (by SectionReader) with a message naming the file and the entry,
// and nothing of it stays in the asset library.
class SectionLoader final {
 public:
  static constexpr float kCoinSize = 0.8f;  // world units, each side of the trigger
  static constexpr std::string_view kCoinSound = "Sound/Coin";  // resource path of the clip

  // Without `cutscenes`, a template's cut-scene is checked and its cast built, but no player.
  SectionLoader(hr::Engine& engine, MaterialLibrary& materials, CutSceneMaker* cutscenes = nullptr);

  // One template. `expectedName` is the file's stem, which the document's "name" must equal;
  // `shownPath` is how messages name the file.
  ContentResult<hr::Ref<SectionGround>> Load(const nlohmann::json& document,
                                             std::string_view expectedName,
                                             std::string_view shownPath);
  ContentResult<hr::Ref<SectionGround>> LoadFile(const std::filesystem::path& file);
  // Every *.json file of the folder, in file-name order. The first bad file fails the whole
  // folder; the templates made before it stay in the asset library.
  ContentResult<SectionTemplates> LoadFolder(const std::filesystem::path& folder);

 private:
  ContentResult<hr::Ref<SectionGround>> Build(const ContentResult<SectionPlan>& plan);

  hr::Engine& engine_;
  MaterialLibrary& materials_;
  CutSceneMaker* cutscenes_;
};
