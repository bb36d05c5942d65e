// SPDX-License-Identifier: MIT
// hushrun-levels: generates resources/Levels/LevelsConfig.json from the pools file.
#include <filesystem>
#include <string>

#include "content/ContentLoader.h"
#include "content/TemplateOutlines.h"
#include "platform/engine/Engine.h"
#include "platform/storage/ResourceRoot.h"
#include "tools/LevelTableGenerator.h"
#include "tools/ToolCommand.h"

int main(int argc, char** argv) {
  ToolCommand command("hushrun-levels",
                      "Generates the level table from the pools of section "
                      "templates.");
  std::filesystem::path pools;
  std::filesystem::path out;
  std::filesystem::path resources;
  CLI::App& app = command.options();
  app.add_option("--pools", pools, "The pools file, e.g. resources/Levels/pools.json")->required();
  app.add_option("--out", out, "The table to write, e.g. resources/Levels/LevelsConfig.json")
      ->required();
  app.add_option("--resources", resources,
                 "The resources folder whose Sections/ hold the templates (default: the game's)")
      ->check(CLI::ExistingDirectory);
  if (const auto done = command.Parse(argc, argv)) return *done;

  if (resources.empty()) resources = hr::ResourceRoot::Default(hr::ResourceRoot::ProgramDir());
  // The table names templates and asks their kinds; nothing of them is drawn or heard here.
  hr::Engine engine;
  auto templates = TemplateOutlines::LoadFolder(engine, resources / ContentLoader::kSectionsFolder);
  if (!templates) return command.Fail(templates.error());
  const std::string shownOut = out.generic_string();
  if (const std::string error = LevelTableGenerator::GenerateFile(pools, out, templates.value());
      !error.empty())
    return command.Fail(error);
  command.Tell("wrote " + shownOut);
  return 0;
}
