// SPDX-License-Identifier: MIT
// hushrun-levels: generates resources/Levels/LevelsConfig.json from the pools file.
#include <filesystem>
#include <optional>
#include <string>

#include "cli/CommandLine.h"
#include "content/ContentLoader.h"
#include "content/TemplateOutlines.h"
#include "platform/engine/Engine.h"
#include "platform/storage/ResourceRoot.h"
#include "tools/LevelTableGenerator.h"
#include "tools/ToolCommand.h"

int main(int argc, char** argv) {
  ToolCommand command("hushrun-levels",
                      "Generates the level table from the pools of section templates.");
  CLI::App& app = command.options();
  std::filesystem::path pools;
  std::filesystem::path out;
  std::filesystem::path resources;
  app.add_option("--pools", pools, "read the pools of section templates from FILE")
      ->option_text("FILE");
  app.add_option("--out", out, "write the level table to FILE")->option_text("FILE");
  app.add_option("--resources", resources, "read the section templates from DIR/Sections")
      ->option_text("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  if (const std::optional<int> done = command.Parse(argc, argv)) return *done;
  // Checked here rather than by the parser, which would say so before naming an unknown option.
  if (pools.empty()) return command.UsageError("--pools FILE is required");
  if (out.empty()) return command.UsageError("--out FILE is required");

  if (resources.empty()) {
    const hr::ResourceRoot::Search search =
        hr::ResourceRoot::LookDefault(hr::ResourceRoot::ProgramDir());
    if (!search.found) return command.Fail(search.Problem());
    resources = *search.found;
  }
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
