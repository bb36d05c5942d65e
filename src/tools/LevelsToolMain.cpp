// SPDX-License-Identifier: MIT
// hushrun-levels: generates resources/Levels/LevelsConfig.json from the pools file.
#include <cstdio>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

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
  CLI::App app{"Generates the level table from the pools of section templates.", "hushrun-levels"};
  std::filesystem::path pools;
  std::filesystem::path out;
  std::filesystem::path resources;
  app.add_option("--pools", pools, "The pools file, e.g. resources/Levels/pools.json")->required();
  app.add_option("--out", out, "The table to write, e.g. resources/Levels/LevelsConfig.json")
      ->required();
  app.add_option("--resources", resources,
                 "The resources folder whose Sections/ hold the templates (default: the game's)")
      ->check(CLI::ExistingDirectory);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help
    // A usage mistake is a failure like any other: one line, exit code 1.
    Complain(fmt::format("{} (see --help)", e.what()));
    return 1;
  }

  if (resources.empty()) resources = hr::Assets::DefaultRoot();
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
