// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hr {

// The freedesktop base-directory rules for data, in one place for the save folder and the
// content lookup: the user's data home is $XDG_DATA_HOME, else $HOME/.local/share; the system's
// data folders are $XDG_DATA_DIRS, else /usr/local/share and /usr/share. A relative entry is
// ignored wherever it appears, since it would mean another folder from each working folder.
class BaseDirs final {
 public:
  // The variables as they are; empty when unset.
  struct Environment {
    std::string xdgDataHome;
    std::string home;
    std::string xdgDataDirs;

    static Environment OfProcess();
  };

  BaseDirs() = delete;

  // Nothing when neither XDG_DATA_HOME nor HOME is an absolute path.
  static std::optional<std::filesystem::path> DataHome(const Environment& environment);
  // In their order; the defaults when XDG_DATA_DIRS is unset or empty.
  static std::vector<std::filesystem::path> DataDirs(const Environment& environment);
};

}  // namespace hr
