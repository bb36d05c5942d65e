// SPDX-License-Identifier: MIT
#include "platform/storage/ResourceRoot.h"

#include <system_error>

#include <fmt/format.h>

namespace hr {
namespace {

namespace fs = std::filesystem;

// Finds the game's content folder by building an ordered list of places and testing them for the
// marker file; a file system error during the test counts as no content. A non-empty environment
// variable bypasses the list and is taken without that test. Look returns the first hit together
// with the places listed, while Find falls back to a default path, so its result may hold no
// content.
bool HoldsContent(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / ResourceRoot::kMarker, error);
}

}  // namespace

ResourceRoot::Places ResourceRoot::FromEnvironment(fs::path programDir) {
  return {std::move(programDir), BaseDirs::Environment::OfProcess()};
}

std::vector<fs::path> ResourceRoot::Candidates(const Places& places) {
  std::vector<fs::path> out;
  if (!places.programDir.empty()) {
    fs::path folder = places.programDir.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "bin/" as "bin"
    // For a program in /opt/game/bin this is /opt/game/share/hushrun. It must stay the first
    // entry, because Find returns the front of the list when nothing matches.
    out.push_back(folder.parent_path() / kInstalledFolder);
    // Tries the program's own folder and up to four parents. From /a/b it adds /a/b/resources,
    // /a/resources and /resources, then stops, since the root is its own parent.
    for (int level = 0; level <= kParentFoldersSearched; ++level) {
      out.push_back(folder / kTreeFolder);
      if (folder == folder.parent_path()) break;
      folder = folder.parent_path();
    }
  }
  if (const auto dataHome = BaseDirs::DataHome(places.environment))
    out.push_back(*dataHome / kDataFolder);
  for (const fs::path& dir : BaseDirs::DataDirs(places.environment))
    out.push_back(dir / kDataFolder);
  return out;
}

ResourceRoot::Search ResourceRoot::Look(const Places& places) {
  Search search;
  search.looked = Candidates(places);
  for (const fs::path& candidate : search.looked)
    if (HoldsContent(candidate)) {
      search.found = candidate;
      break;
    }
  return search;
}

std::string ResourceRoot::Search::Problem() const {
  std::string told = fmt::format("no game content found: none of these holds {}:", kMarker);
  for (const fs::path& place : looked) told += "\n  " + place.generic_string();
  return told + fmt::format(
                    "\nName the folder that holds it with --resources DIR, or with {}=DIR in the "
                    "environment.",
                    kPathVariable);
}

fs::path ResourceRoot::Find(const Places& places) {
  const std::vector<fs::path> candidates = Candidates(places);
  for (const fs::path& candidate : candidates)
    if (HoldsContent(candidate)) return candidate;
  if (!places.programDir.empty()) return candidates.front();
  return kTreeFolder;
}

ResourceRoot::Search ResourceRoot::LookDefault(fs::path programDir) {
  // An empty value counts as unset, so the search still runs.
  if (const char* named = std::getenv(kPathVariable); named && *named)
    return {fs::path(named), {fs::path(named)}};
  return Look(FromEnvironment(std::move(programDir)));
}

fs::path ResourceRoot::Default(fs::path programDir) {
  if (const char* named = std::getenv(kPathVariable); named && *named) return named;
  return Find(FromEnvironment(std::move(programDir)));
}

fs::path ResourceRoot::ProgramDir() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  // With an empty path, Candidates leaves out the places around the program and lists only the
  // data folders.
  return error ? fs::path() : program.parent_path();
}

}  // namespace hr
