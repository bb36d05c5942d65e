// SPDX-License-Identifier: MIT
#include "content/ContentCheck.h"

#include "content/ContentLoader.h"
#include "content/GameAssets.h"
#include "content/MaterialLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/storage/AssetManifest.h"
#include "platform/storage/Assets.h"

ContentCheck::Report ContentCheck::Run(const std::filesystem::path& resourcesRoot) {
  Report report;
  hr::Assets::SetRoot(resourcesRoot);
  hr::Engine engine;
  MaterialLibrary materials;
  auto content = ContentLoader(engine, materials).Load(resourcesRoot);
  if (!content) {
    report.problems.push_back(content.error());
    return report;
  }
  report.templates = content->templates.size();
  report.recipes = content->levels->Configs.size();
  GameAssets::Require(content.value());
  report.assets = hr::AssetManifest::Required().size();
  report.problems = hr::AssetManifest::Problems();
  return report;
}
