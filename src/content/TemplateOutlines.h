// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

#include "content/ContentResult.h"
#include "content/SectionTemplates.h"

namespace hr {
class Engine;
}

// The section templates as the level table sees them: every file of the folder read and
// checked in full, each made a bare template in the engine's asset library that has its name,
// kind and id and nothing else (no geometry, zones, coins or cut-scene). The level table tool
// writes and checks its table against these, so it needs nothing of the renderer or the audio.
class TemplateOutlines final {
 public:
  TemplateOutlines() = delete;

  // The same folder rules and messages as SectionLoader::LoadFolder.
  static ContentResult<SectionTemplates> LoadFolder(hr::Engine& engine,
                                                    const std::filesystem::path& folder);
};
