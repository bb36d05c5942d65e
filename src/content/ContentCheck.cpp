// SPDX-License-Identifier: MIT
#include "content/ContentCheck.h"

#include <fmt/format.h>

#include "content/ContentLoader.h"
#include "content/GameContent.h"
#include "content/MaterialLibrary.h"
#include "gameplay/SectionGround.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/AdUnitConfig.h"
#include "platform/storage/AssetManifest.h"

namespace {

namespace fs = std::filesystem;

// Collects content problems into one list instead of stopping at the first: those of the asset
// manifest, then undefined materials, then the ads config error. For each undefined material the
// loaded templates are searched for renderers that use it, inactive or not being left to the
// search flag, so that the message can name the files to edit. Counts of templates, recipes and
// assets go into the same report.
bool Draws(const SectionGround& piece, const std::string& material) {
  for (const hr::MeshRenderer* shape :
       piece.sceneObject().FindAllInChildren<hr::MeshRenderer>(true))
    for (const auto& used : shape->sharedMaterials)
      if (used && used->name() == material) return true;
  return false;
}

// The template files that draw with `material`, as content errors name files.
std::vector<std::string> FilesDrawing(const fs::path& root, const GameContent& content,
                                      const std::string& material) {
  // Paths are rebuilt from template names, so a template named "a" becomes "a.json" in the
  // sections folder under root. A name whose piece is null is passed over.
  std::vector<std::string> files;
  for (const std::string& name : content.templates.Names())
    if (const SectionGround* piece = content.templates.Find(name).get();
        piece && Draws(*piece, material))
      files.push_back((root / ContentLoader::kSectionsFolder / (name + ".json")).generic_string());
  return files;
}

std::vector<std::string> MaterialProblems(const fs::path& root, const GameContent& content,
                                          const MaterialLibrary& materials) {
  std::vector<std::string> problems;
  for (const std::string& name : materials.Undefined()) {
    const std::vector<std::string> files = FilesDrawing(root, content, name);
    const std::string problem = fmt::format(
        "unknown material \"{}\": no entry gives it a colour (only {} and {} need none)", name,
        MaterialLibrary::kGround, MaterialLibrary::kWall);
    // A material that no template draws with is still reported, just without file names in front.
    problems.push_back(files.empty() ? problem
                                     : fmt::format("{}: {}", fmt::join(files, ", "), problem));
  }
  return problems;
}

}  // namespace

ContentCheck::Report ContentCheck::Of(const fs::path& resourcesRoot, const GameContent& content,
                                      const MaterialLibrary& materials) {
  Report report;
  report.templates = content.templates.size();
  // Content without a level list counts as zero recipes.
  report.recipes = content.levels ? content.levels->Configs.size() : 0;
  report.assets = hr::AssetManifest::Required().size();
  report.problems = hr::AssetManifest::Problems();
  for (std::string& problem : MaterialProblems(resourcesRoot, content, materials))
    report.problems.push_back(std::move(problem));
  // The ads config is loaded here from the same resources root, and contributes at most one line.
  const hr::AdUnitConfig::Loaded ads =
      hr::AdUnitConfig::LoadFile(resourcesRoot / hr::AdUnitConfig::kResourcePath);
  if (!ads.ok()) report.problems.push_back(ads.error);
  return report;
}
