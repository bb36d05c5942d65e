// SPDX-License-Identifier: MIT
// Level tables against the game's own templates: each is refused with one line naming the
// file and the entry, or every recipe it gives can be built.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/ContentError.h"
#include "content/ContentFields.h"
#include "content/LevelTableLoader.h"
#include "content/MaterialLibrary.h"
#include "content/SectionLoader.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Assets.h"

namespace {

// Feeds arbitrary bytes through ParseDocument and then LevelTableLoader::Parse, against templates
// loaded from the resources folder. An input must end either in an error whose text starts with
// kShown or in a table whose recipes pass the checks below. Anything else aborts, which the fuzzer
// records as a crash.
constexpr std::string_view kShown = "Levels/LevelsConfig.json";

// Members are constructed before this body runs, so the loader can borrow engine and materials;
// templates, declared last, is destroyed before both.
struct World {
  World() {
    hr::Debug::SetConsoleEnabled(false);
    const auto root = std::filesystem::path(HR_SOURCE_DIR) / "resources";
    hr::Assets::SetRoot(root);
    auto loaded = SectionLoader(engine, materials).LoadFolder(root / "Sections");
    if (!loaded) std::abort();
    templates = std::move(loaded.value());
  }
  hr::Engine engine;
  MaterialLibrary materials;
  SectionTemplates templates;
};

bool Refused(std::string_view error) {
  // substr clamps to the text's length, so an error shorter than the prefix compares unequal
  // instead of throwing.
  return error.substr(0, kShown.size()) == kShown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and then shared, so the folder is read once per process.
  static World world;
  nlohmann::json document;
  try {
    document = ContentFields::ParseDocument(
        std::string_view(reinterpret_cast<const char*>(data), size), std::string(kShown));
  } catch (const ContentError& error) {
    if (!Refused(error.what())) std::abort();
    return 0;
  }
  const auto table = LevelTableLoader(world.templates).Parse(document, kShown);
  if (!table) {
    if (!Refused(table.error())) std::abort();
    return 0;
  }
  if (table.value()->Configs.empty()) std::abort();
  for (const LevelConfig& recipe : table.value()->Configs) {
    if (!recipe.StartPoint || !recipe.EndPoint) std::abort();
    if (recipe.Length < 0 || recipe.Length > LevelTableLoader::kMaxLength) std::abort();
    // A Length of 0 may come with an empty pool; a longer level needs pieces to draw from.
    if (recipe.Length > 0 && recipe.CanUsePrefabs.empty()) std::abort();
    for (const auto& piece : recipe.CanUsePrefabs)
      if (!piece || piece->Type == SectionType::StartPoint || piece->Type == SectionType::FinalLine)
        std::abort();
  }
  return 0;
}
