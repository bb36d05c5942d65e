// SPDX-License-Identifier: MIT
#include "content/LevelTableLoader.h"

#include <fmt/format.h>

#include "content/ContentError.h"
#include "content/ContentFields.h"
#include "content/SectionTemplates.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SectionType.h"
#include "platform/engine/SceneObject.h"

namespace {

using Loaded = ContentResult<std::shared_ptr<LevelsConfig>>;

const int kDefaultLength = LevelConfig{}.Length;

// Takes the value and its path separately, so that named fields and pool entries share one lookup.
// ReadRecipe dereferences the result without a null check, so an unknown name has to leave here as
// an exception.
hr::Ref<SectionGround> Resolve(const ContentFields& fields, const nlohmann::json& value,
                               const std::string& path, const SectionTemplates& templates) {
  const std::string name = fields.ToString(value, path);
  hr::Ref<SectionGround> piece = templates.Find(name);
  if (!piece) fields.FailAt(path, fmt::format("no section template \"{}\"", name));
  return piece;
}

std::string KindOf(const SectionGround& piece) {
  return fmt::format("section template \"{}\" is a {} piece", piece.sceneObject().name(),
                     SectionTypeName(piece.Type));
}

bool IsEnd(const SectionGround& piece) {
  return piece.Type == SectionType::StartPoint || piece.Type == SectionType::FinalLine;
}

LevelConfig ReadRecipe(const ContentFields& recipe, const SectionTemplates& templates) {
  recipe.OnlyKeys(
      {"StartPoint", "CanUsePrefabs", "EndPoint", "Length", "AIReactionRate", "AIReactionTime"});
  LevelConfig config;
  config.StartPoint =
      Resolve(recipe, recipe.Value("StartPoint"), recipe.PathOf("StartPoint"), templates);
  // A track that starts with the finish is won before it is run.
  if (config.StartPoint->Type != SectionType::StartPoint)
    recipe.Fail("StartPoint", KindOf(*config.StartPoint) + ", not a StartPoint piece");
  config.EndPoint = Resolve(recipe, recipe.Value("EndPoint"), recipe.PathOf("EndPoint"), templates);
  // Without a finish line nobody ever arrives and the level never ends.
  if (!templates.HasFinishLine(config.EndPoint->sceneObject().name()))
    recipe.Fail("EndPoint", fmt::format("section template \"{}\" has no FinalLine zone",
                                        config.EndPoint->sceneObject().name()));

  const nlohmann::json& pool = recipe.Array("CanUsePrefabs");
  for (std::size_t i = 0; i < pool.size(); ++i) {
    const std::string path = recipe.PathOf("CanUsePrefabs", i);
    hr::Ref<SectionGround> piece = Resolve(recipe, pool[i], path, templates);
    if (IsEnd(*piece)) recipe.FailAt(path, KindOf(*piece) + "; the pool takes middle pieces only");
    config.CanUsePrefabs.push_back(std::move(piece));
  }

  config.Length = recipe.OptionalInt("Length").value_or(kDefaultLength);
  if (config.Length < 0)
    recipe.Fail("Length", fmt::format("must not be negative, not {}", config.Length));
  if (config.Length > LevelTableLoader::kMaxLength)
    recipe.Fail("Length", fmt::format("{} is more than the {} pieces a level may have",
                                      config.Length, LevelTableLoader::kMaxLength));
  if (config.Length > 0 && config.CanUsePrefabs.empty())
    recipe.Fail("CanUsePrefabs",
                fmt::format("is empty, but Length {} asks for random pieces", config.Length));

  config.AIReactionRate = recipe.OptionalFloat("AIReactionRate").value_or(0.0f);
  config.AIReactionTime = recipe.OptionalFloat("AIReactionTime").value_or(0.0f);
  return config;
}

}  // namespace

// All or nothing: recipes go into a local table that is handed over only when every one has been
// read. One bad recipe drops the whole table, and its error text becomes the result.
Loaded LevelTableLoader::Parse(const nlohmann::json& document, std::string_view shownPath) const {
  try {
    const ContentFields doc(document, std::string(shownPath), "");
    doc.OnlyKeys({"Configs"});
    const nlohmann::json& recipes = doc.Array("Configs");
    if (recipes.empty()) doc.Fail("Configs", "the level table holds no recipe");
    auto table = std::make_shared<LevelsConfig>();
    table->Configs.reserve(recipes.size());
    for (std::size_t i = 0; i < recipes.size(); ++i)
      table->Configs.push_back(ReadRecipe(doc.Element("Configs", i), templates_));
    return Loaded::Ok(std::move(table));
  } catch (const ContentError& e) {
    return Loaded::Fail(e.what());
  }
}

// Parse turns its own ContentError into a failed result, so the catch here serves the reading of
// the document.
Loaded LevelTableLoader::LoadFile(const std::filesystem::path& file) const {
  try {
    return Parse(ContentFields::ReadDocument(file), file.generic_string());
  } catch (const ContentError& e) {
    return Loaded::Fail(e.what());
  }
}
