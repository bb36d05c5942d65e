// SPDX-License-Identifier: MIT
// hushrun-assets: draws the menus' sprites, the skins and the UI sounds into resources/.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "cli/CommandLine.h"
#include "platform/storage/Assets.h"
#include "tools/AssetGenerator.h"

namespace {

void Complain(const std::string& message) {
  fmt::print(stderr, "hushrun-assets: {}\n", message);
}

}  // namespace

int main(int argc, char** argv) {
  cli::CommandLine line("hushrun-assets", "Generates the game's own sprites, skins and sounds.",
                        HR_GAME_VERSION);
  CLI::App& app = line.app();
  std::filesystem::path out;
  bool check = false;
  app.add_option("--out", out, "write into the resources folder DIR (the game's)")
      ->option_text("DIR");
  app.add_flag("--check", check, "write nothing; fail if a generated file is stale");
  if (const std::optional<int> done = line.Parse(argc, argv)) return *done;
  if (out.empty()) out = hr::Assets::DefaultRoot();

  std::vector<AssetGenerator::Asset> assets;
  try {
    assets = AssetGenerator::Generate();
  } catch (const std::exception& e) {
    Complain(e.what());
    return 1;
  }
  if (check) {
    const std::vector<std::string> stale = AssetGenerator::Stale(out, assets);
    for (const std::string& path : stale) Complain("stale or missing: " + path);
    if (!stale.empty()) return 1;
    fmt::print("hushrun-assets: {} files in {} are current\n", assets.size(), out.string());
    return 0;
  }
  if (const std::string error = AssetGenerator::Write(out, assets); !error.empty()) {
    Complain(error);
    return 1;
  }
  fmt::print("hushrun-assets: wrote {} files into {}\n", assets.size(), out.string());
  return 0;
}
