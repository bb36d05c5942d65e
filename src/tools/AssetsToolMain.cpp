// SPDX-License-Identifier: MIT
// hushrun-assets: draws the menus' sprites, the skins and the UI sounds into resources/.
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cli/CommandLine.h"
#include "platform/storage/Assets.h"
#include "tools/AssetGenerator.h"
#include "tools/ToolCommand.h"

// Generates every asset in memory first, then either compares the set with the output folder or
// writes it there. Generation comes before the choice of mode, so a drawing that cannot be encoded
// ends the run with the folder untouched. Both modes get the same folder and the same assets, and
// an error text from either path becomes the exit code.
int main(int argc, char** argv) {
  ToolCommand command("hushrun-assets", "Generates the game's own sprites, skins and sounds.");
  CLI::App& app = command.options();
  std::filesystem::path out;
  bool check = false;
  app.add_option("--out", out, "write into the resources folder DIR (the game's)")
      ->option_text("DIR");
  app.add_flag("--check", check, "write nothing; fail if a generated file is stale");
  if (const std::optional<int> done = command.Parse(argc, argv)) return *done;
  if (out.empty()) out = hr::Assets::DefaultRoot();

  std::vector<AssetGenerator::Asset> assets;
  try {
    assets = AssetGenerator::Generate();
  } catch (const std::exception& e) {
    return command.Fail(e.what());
  }
  if (check) {
    const std::vector<std::string> stale = AssetGenerator::Stale(out, assets);
    // Names each stale path before failing, so that one run shows the full list.
    for (const std::string& path : stale) command.Complain("stale or missing: " + path);
    if (!stale.empty()) return ToolCommand::kFailed;
    command.Tell(fmt::format("{} files in {} are current", assets.size(), out.string()));
    return 0;
  }
  if (const std::string error = AssetGenerator::Write(out, assets); !error.empty())
    return command.Fail(error);
  command.Tell(fmt::format("wrote {} files into {}", assets.size(), out.string()));
  return 0;
}
