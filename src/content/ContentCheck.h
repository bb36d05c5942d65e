// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class MaterialLibrary;
struct GameContent;

// What `hushrun --check-content` finds in a resources folder, once the game has loaded its
// content and built its scene there: every asset registered with the asset manifest that is
// missing or does not decode, every material name that nothing defines, and an ads config that
// the game would refuse; each a line of its own that names the file.
class ContentCheck final {
 public:
  struct Report {
    std::vector<std::string> problems;  // empty when the folder is complete
    std::size_t templates = 0;
    std::size_t recipes = 0;
    std::size_t assets = 0;
  };

  ContentCheck() = delete;

  static Report Of(const std::filesystem::path& resourcesRoot, const GameContent& content,
                   const MaterialLibrary& materials);
};
