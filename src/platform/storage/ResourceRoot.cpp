// SPDX-License-Identifier: MIT
#include "platform/storage/ResourceRoot.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace hr {
namespace {

namespace fs = std::filesystem;

// The XDG base directory defaults, for when the variables are unset or empty.
constexpr const char* kDefaultDataHome = ".local/share";
constexpr const char* kDefaultDataDirs = "/usr/local/share/:/usr/share/";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The XDG base directory rules ignore relative entries: they would depend on the working folder.
void AddDataDirs(std::string_view list, std::vector<fs::path>& out) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    const fs::path dir(list.substr(start, end - start));
    if (dir.is_absolute()) out.push_back(dir / ResourceRoot::kDataFolder);
    start = end + 1;
  }
}

bool HoldsContent(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / ResourceRoot::kMarker, error);
}

}  // namespace

ResourceRoot::Places ResourceRoot::FromEnvironment(fs::path programDir) {
  return {std::move(programDir), Environment("XDG_DATA_HOME"), Environment("HOME"),
          Environment("XDG_DATA_DIRS")};
}

std::vector<fs::path> ResourceRoot::Candidates(const Places& places) {
  std::vector<fs::path> out;
  if (!places.programDir.empty()) {
    fs::path folder = places.programDir.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "bin/" as "bin"
    out.push_back(folder.parent_path() / kInstalledFolder);
    for (int level = 0; level <= kParentFoldersSearched; ++level) {
      out.push_back(folder / kTreeFolder);
      if (folder == folder.parent_path()) break;
      folder = folder.parent_path();
    }
  }
  const fs::path dataHome(places.xdgDataHome);
  if (dataHome.is_absolute())
    out.push_back(dataHome / kDataFolder);
  else if (!places.home.empty())
    out.push_back(fs::path(places.home) / kDefaultDataHome / kDataFolder);
  AddDataDirs(places.xdgDataDirs.empty() ? kDefaultDataDirs : places.xdgDataDirs, out);
  return out;
}

fs::path ResourceRoot::Find(const Places& places) {
  const std::vector<fs::path> candidates = Candidates(places);
  for (const fs::path& candidate : candidates)
    if (HoldsContent(candidate)) return candidate;
  if (!places.programDir.empty()) return candidates.front();
  return kTreeFolder;
}

fs::path ResourceRoot::Default(fs::path programDir) {
  if (const char* named = std::getenv(kVariable); named && *named) return named;
  return Find(FromEnvironment(std::move(programDir)));
}

fs::path ResourceRoot::ProgramDir() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

}  // namespace hr
