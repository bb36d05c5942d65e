// SPDX-License-Identifier: MIT
#include "content/TemplateOutlines.h"

#include "content/SectionReader.h"
#include "gameplay/SectionGround.h"
#include "platform/engine/Engine.h"

// Reads each file through SectionReader, then gives the engine an asset with only a SectionGround
// on it, stopping at the first file refused.
ContentResult<SectionTemplates> TemplateOutlines::LoadFolder(hr::Engine& engine,
                                                             const std::filesystem::path& folder) {
  const auto files = SectionReader::ListFolder(folder);
  if (!files) return ContentResult<SectionTemplates>::Fail(files.error());
  SectionTemplates templates;
  for (const auto& file : files.value()) {
    const auto plan = SectionReader::ReadFile(file);
    if (!plan) return ContentResult<SectionTemplates>::Fail(plan.error());
    SectionGround& piece = engine.CreateAsset(plan->name).Add<SectionGround>();
    piece.Type = plan->kind;
    piece.SectionId = plan->id;
    // The finish flag comes from the plan, because the bare piece has no zone that could show it.
    templates.Add(hr::Ref<SectionGround>(piece), plan->HasFinishLine());
  }
  return ContentResult<SectionTemplates>::Ok(std::move(templates));
}
