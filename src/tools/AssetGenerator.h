// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The art and sounds the project makes itself: every sprite the menus load by path, the skins'
// textures, portraits and progress icons, the UI sounds and the background music. The same
// bytes come out on every run, so the committed files only change when the drawings do.
class AssetGenerator final {
 public:
  struct Asset {
    std::string path;  // under the resources folder, with its extension
    std::vector<std::uint8_t> bytes;
  };

  AssetGenerator() = delete;

  // Everything, in a fixed order. Throws std::runtime_error if an image cannot be encoded.
  static std::vector<Asset> Generate();

  // Writes each asset under `root` (folders made as needed) through a temporary file renamed
  // over the old one, so that a failure never leaves a half-written file. Returns an empty
  // string on success, else one line naming the file.
  static std::string Write(const std::filesystem::path& root, const std::vector<Asset>& assets);
  // The paths under `root` that are missing or hold other bytes.
  static std::vector<std::string> Stale(const std::filesystem::path& root,
                                        const std::vector<Asset>& assets);
};
