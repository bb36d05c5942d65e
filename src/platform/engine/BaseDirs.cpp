// SPDX-License-Identifier: MIT
#include "platform/engine/BaseDirs.h"

#include <cstdlib>
#include <string_view>

namespace hr {
namespace {

namespace fs = std::filesystem;

// Works out data folders from a snapshot of the environment, so both lookups depend only on the
// Environment passed in, not on the process.
constexpr const char* kDefaultDataHome = ".local/share";  // under HOME
constexpr const char* kDefaultDataDirs = "/usr/local/share/:/usr/share/";

// A null from getenv becomes an empty string, so unset and empty variables look alike to the
// lookups.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

BaseDirs::Environment BaseDirs::Environment::OfProcess() {
  return {Variable("XDG_DATA_HOME"), Variable("HOME"), Variable("XDG_DATA_DIRS")};
}

std::optional<fs::path> BaseDirs::DataHome(const Environment& environment) {
  const fs::path dataHome(environment.xdgDataHome);
  if (dataHome.is_absolute()) return dataHome;
  const fs::path home(environment.home);
  if (home.is_absolute()) return home / kDefaultDataHome;
  return std::nullopt;
}

std::vector<fs::path> BaseDirs::DataDirs(const Environment& environment) {
  const std::string_view list = environment.xdgDataDirs.empty()
                                    ? std::string_view(kDefaultDataDirs)
                                    : std::string_view(environment.xdgDataDirs);
  std::vector<fs::path> dirs;
  std::size_t start = 0;
  // The <= lets the last entry through: "/a:/b" (size 5) ends at 2, restarts at 3, ends at 5, and
  // start 6 stops the loop.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const fs::path dir(list.substr(start, end - start));
    if (dir.is_absolute()) dirs.push_back(dir);
    start = end + 1;
  }
  return dirs;
}

}  // namespace hr
