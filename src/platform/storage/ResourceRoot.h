// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/BaseDirs.h"

namespace hr {

// Where the content is when nothing names it. An installed game keeps it in share/hushrun
// beside its bin folder, a build tree in the checkout's resources folder above the program,
// (or, for a build tree anywhere, the link to its source tree's resources that the build puts in
// its share/hushrun), and a player may also put it in the XDG data folders. A folder only counts if
// it holds the level table: the player's data folder is also where the save lives, and must not be
// taken for content just because it exists.
class ResourceRoot final {
 public:
  static constexpr const char* kPathVariable = "HUSHRUN_RESOURCES";  // names it outright
  static constexpr const char* kMarker = "Levels/LevelsConfig.json";
  static constexpr const char* kInstalledFolder = "share/hushrun";
  static constexpr const char* kTreeFolder = "resources";
  static constexpr const char* kDataFolder = "hushrun";
  static constexpr int kParentFoldersSearched = 4;  // beyond the program's own folder

  // What the search looks at.
  struct Places {
    std::filesystem::path programDir;  // empty: not known
    BaseDirs::Environment environment;
  };
  // Where the content is, or every folder looked at when none holds it.
  struct Search {
    std::optional<std::filesystem::path> found;
    std::vector<std::filesystem::path> looked;

    // What a player is told when nothing was found: every place, and how to name one.
    std::string Problem() const;
  };

  ResourceRoot() = delete;

  static Places FromEnvironment(std::filesystem::path programDir);
  // Every folder looked at, in order.
  static std::vector<std::filesystem::path> Candidates(const Places& places);
  // The first candidate that holds content. None does: the installed place (or the tree's
  // folder when the program's folder is not known), so that the error names where it belongs.
  static std::filesystem::path Find(const Places& places);
  static Search Look(const Places& places);
  // $HUSHRUN_RESOURCES if set; else the search over this environment, from `programDir`.
  static Search LookDefault(std::filesystem::path programDir);
  // $HUSHRUN_RESOURCES if set; else Find over this environment, from `programDir`.
  static std::filesystem::path Default(std::filesystem::path programDir);
  // The running program's folder as the operating system tells it; empty where it does not.
  // For programs that have no window library to ask.
  static std::filesystem::path ProgramDir();
};

}  // namespace hr
