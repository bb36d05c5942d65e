// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hr {

// Where the content is when nothing names it. An installed game keeps it in share/hushrun
// beside its bin folder, a build tree in the checkout's resources folder above the program,
// and a player may also put it in the XDG data folders. A folder only counts if it holds the
// level table: the player's data folder is also where the save lives, and must not be taken
// for content just because it exists.
class ResourceRoot final {
 public:
  static constexpr const char* kVariable = "HUSHRUN_RESOURCES";  // names the folder outright
  static constexpr const char* kMarker = "Levels/LevelsConfig.json";
  static constexpr const char* kInstalledFolder = "share/hushrun";
  static constexpr const char* kTreeFolder = "resources";
  static constexpr const char* kDataFolder = "hushrun";
  static constexpr int kParentFoldersSearched = 4;  // beyond the program's own folder

  // What the search looks at; the environment's values as they are, empty when unset.
  struct Places {
    std::filesystem::path programDir;  // empty: not known
    std::string xdgDataHome;
    std::string home;
    std::string xdgDataDirs;
  };

  ResourceRoot() = delete;

  static Places FromEnvironment(std::filesystem::path programDir);
  // Every folder looked at, in order.
  static std::vector<std::filesystem::path> Candidates(const Places& places);
  // The first candidate that holds content. None does: the installed place (or the tree's
  // folder when the program's folder is not known), so that the error names where it belongs.
  static std::filesystem::path Find(const Places& places);
  // $HUSHRUN_RESOURCES if set; else Find over this environment, from `programDir`.
  static std::filesystem::path Default(std::filesystem::path programDir);
  // The running program's folder as the operating system tells it; empty where it does not.
  // For programs that have no window library to ask.
  static std::filesystem::path ProgramDir();
};

}  // namespace hr
