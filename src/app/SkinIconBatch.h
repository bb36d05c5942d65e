// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Renders skin icons without a window: the skin icon studio in an engine of its own, filmed
// with OpenGL in an offscreen context, one "Skin_<id>.png" per id. Beside the icons it keeps
// icons.json, which records what each icon was made from (see SkinIconFingerprint), so that an
// icon whose texture, model, pose, camera or renderer changed since shows as stale. Needs that no
// game session runs.
class SkinIconBatch final {
 public:
  static constexpr const char* kManifest = "icons.json";

  struct Job {
    std::vector<int> ids;             // empty: every id of the skin catalogues
    std::filesystem::path out;        // empty: the resources' Textures/Caps
    std::filesystem::path resources;  // empty: the default resources folder
  };

  // "201-212", "1,5,201-203": catalogue ids and ranges of them, in the order given; nothing else
  // (an id no catalogue holds has no texture to wear).
  static std::optional<std::vector<int>> ParseIds(std::string_view text, std::string& error);
  // The common, rare and legendary catalogues, in that order.
  static std::vector<int> CatalogueIds();

  static constexpr int kRefused = 2;  // the folder may not be written: the save or the content

  // Writes the icons and the manifest; one line per icon written to `out`, one per problem to
  // `err`. 0 when every icon was written and shows something, 1 otherwise, kRefused for a
  // folder that may not be written.
  static int Run(const Job& job, std::ostream& out, std::ostream& err);
};

}  // namespace app
