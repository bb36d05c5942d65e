// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// What `hushrun --check-content` finds in a resources folder: the content files as the game
// loads them, then every asset the game will load by path, each missing or unreadable one a
// line of its own.
class ContentCheck final {
 public:
  struct Report {
    std::vector<std::string> problems;  // empty when the folder is complete
    std::size_t templates = 0;
    std::size_t recipes = 0;
    std::size_t assets = 0;
  };

  ContentCheck() = delete;

  // Uses an engine of its own: call it while no game session runs.
  static Report Run(const std::filesystem::path& resourcesRoot);
};
