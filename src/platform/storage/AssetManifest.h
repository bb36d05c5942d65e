// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hr {

// The assets the game loads by path (sprites, textures, sounds), registered by the code that
// loads them, so that a missing or broken file is found by a content check and at start-up
// instead of by a player who meets an empty button or a silent coin. Paths are resource paths
// without extension, as Assets takes them.
class AssetManifest final {
 public:
  enum class Kind { Texture, Sprite, Sound };
  struct Asset {
    std::string path;
    Kind kind = Kind::Texture;
  };

  AssetManifest() = delete;

  // The game will load `path` as `kind`; registering the same asset again changes nothing.
  static void Require(std::string_view path, Kind kind);
  // Every registered asset, sorted by path.
  static std::vector<Asset> Required();
  // One line for each registered asset that is missing under the resources folder or does not
  // read as its kind, naming the asset and the files looked for.
  static std::vector<std::string> Problems();
  // Forgets every registration (tests).
  static void Clear();
};

}  // namespace hr
