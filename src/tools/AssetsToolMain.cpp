// SPDX-License-Identifier: MIT
// hushrun-assets: draws the menus' sprites, the skins and the UI sounds into resources/.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/storage/Assets.h"
#include "tools/AssetGenerator.h"

namespace {

void Complain(const std::string& message) {
  fmt::print(stderr, "hushrun-assets: {}\n", message);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Generates the game's own sprites, skins and sounds.", "hushrun-assets"};
  std::filesystem::path out;
  bool check = false;
  app.add_option("--out", out, "The resources folder to write into (default: the game's)");
  app.add_flag("--check", check, "Write nothing; fail if a generated file is missing or stale");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help
    Complain(fmt::format("{} (see --help)", e.what()));
    return 1;
  }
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
