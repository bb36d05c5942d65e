// SPDX-License-Identifier: MIT
#include "content/ContentLoader.h"

#include <fmt/format.h>

#include "content/LevelTableLoader.h"
#include "content/SectionLoader.h"

// Loads the section templates first and the level table second, because the table's loader is
// constructed over the finished templates. A failure at any stage returns its message at once, so
// the caller gets both parts together or neither.
ContentResult<GameContent> ContentLoader::Load(const std::filesystem::path& resourcesRoot) {
  std::error_code error;
  if (!std::filesystem::is_directory(resourcesRoot, error))
    return ContentResult<GameContent>::Fail(
        fmt::format("{}: no resources folder here", resourcesRoot.generic_string()));
  SectionLoader sections(engine_, materials_, cutscenes_);
  auto templates = sections.LoadFolder(resourcesRoot / kSectionsFolder);
  if (!templates) return ContentResult<GameContent>::Fail(templates.error());
  GameContent content;
  content.templates = std::move(templates.value());
  // Must follow the move above: it needs the templates in content, not the moved-from result.
  const LevelTableLoader tableLoader(content.templates);
  auto table = tableLoader.LoadFile(resourcesRoot / kLevelTable);
  if (!table) return ContentResult<GameContent>::Fail(table.error());
  content.levels = std::move(table.value());
  return ContentResult<GameContent>::Ok(std::move(content));
}
