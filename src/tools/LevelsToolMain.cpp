// SPDX-License-Identifier: MIT
// hushrun-levels: generates resources/Levels/LevelsConfig.json from the pools file.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "cli/CommandLine.h"
#include "content/ContentLoader.h"
#include "content/MaterialLibrary.h"
#include "content/SectionLoader.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Assets.h"
#include "tools/LevelTableGenerator.h"

namespace {

void Complain(const std::string& message) {
  fmt::print(stderr, "hushrun-levels: {}\n", message);
}

}  // namespace

int main(int argc, char** argv) {
  cli::CommandLine line("hushrun-levels",
                        "Generates the level table from the pools of section templates.",
                        HR_GAME_VERSION);
  CLI::App& app = line.app();
  std::filesystem::path pools;
  std::filesystem::path out;
  std::filesystem::path resources;
  app.add_option("--pools", pools, "read the pools of section templates from FILE")
      ->option_text("FILE");
  app.add_option("--out", out, "write the level table to FILE")->option_text("FILE");
  app.add_option("--resources", resources, "read the section templates from DIR/Sections")
      ->option_text("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  if (const std::optional<int> done = line.Parse(argc, argv)) return *done;
  // Checked here rather than by the parser, which would say so before naming an unknown option.
  if (pools.empty()) return line.UsageError("--pools FILE is required");
  if (out.empty()) return line.UsageError("--out FILE is required");

  if (resources.empty()) {
    const hr::ResourceRoot::Search search = hr::Assets::FindDefaultRoot();
    if (!search.found) {
      Complain(search.Problem());
      return 1;
    }
    resources = *search.found;
  }
  hr::Assets::SetRoot(resources);
  hr::Engine engine;
  MaterialLibrary materials;
  SectionLoader loader(engine, materials);
  auto templates = loader.LoadFolder(resources / ContentLoader::kSectionsFolder);
  if (!templates) {
    Complain(templates.error());
    return 1;
  }
  const std::string shownOut = out.generic_string();
  if (const std::string error =
          LevelTableGenerator::GenerateFile(engine, pools, out, templates.value());
      !error.empty()) {
    Complain(error);
    return 1;
  }
  fmt::print("hushrun-levels: wrote {}\n", shownOut);
  return 0;
}
