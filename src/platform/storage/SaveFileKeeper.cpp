// SPDX-License-Identifier: MIT
#include "platform/storage/SaveFileKeeper.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace hr {

namespace fs = std::filesystem;

namespace {

// SQLite's companions of a database file; they belong to it and move with it.
constexpr std::array<const char*, 3> kSiblingSuffixes = {"-wal", "-shm", "-journal"};

// Appends to the whole name rather than replacing the extension: "prefs.db" and "-wal" give
// "prefs.db-wal".
fs::path Sibling(const fs::path& file, const char* suffix) {
  return fs::path(file.string() + suffix);
}

// Links are not followed, so a dangling link still counts as existing; a status query that fails
// counts as absent.
bool Exists(const fs::path& file) {
  std::error_code error;
  return fs::exists(fs::symlink_status(file, error));
}

// The companions' names must be free too, or a leftover "-wal" would end up paired with the newly
// kept file.
bool AsideNameTaken(const fs::path& aside) {
  if (Exists(aside)) return true;
  for (const char* suffix : kSiblingSuffixes) {
    if (Exists(Sibling(aside, suffix))) return true;
  }
  return false;
}

fs::path FreeAsideName(const fs::path& file) {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const std::string base =
      fmt::format("{}.damaged-{:%Y%m%dT%H%M%SZ}", file.string(), fmt::gmtime(now));
  fs::path aside(base);
  // The stamp has whole seconds, so a second file kept within the same one gets "-2", the next
  // "-3".
  for (int counter = 2; AsideNameTaken(aside); ++counter) {
    aside = fs::path(fmt::format("{}-{}", base, counter));
  }
  return aside;
}

// The file and each companion that exists, paired with its name aside.
std::vector<std::pair<fs::path, fs::path>> Pairs(const fs::path& file, const fs::path& aside) {
  std::vector<std::pair<fs::path, fs::path>> pairs;
  // The database goes first, because both callers return the first pair's new name; with only a
  // "-wal" present, that is the journal's name aside.
  if (Exists(file)) pairs.emplace_back(file, aside);
  for (const char* suffix : kSiblingSuffixes)
    if (Exists(Sibling(file, suffix)))
      pairs.emplace_back(Sibling(file, suffix), Sibling(aside, suffix));
  return pairs;
}

[[noreturn]] void Refused(const char* verb, const fs::path& from, const fs::path& to,
                          const std::error_code& error) {
  throw std::runtime_error(fmt::format("Cannot {} the save file {} aside to {}: {}", verb,
                                       from.string(), to.string(), error.message()));
}

}  // namespace

fs::path SaveFileKeeper::MoveAside(const fs::path& file) {
  const fs::path aside = FreeAsideName(file);
  const auto pairs = Pairs(file, aside);
  for (const auto& [from, to] : pairs) {
    std::error_code error;
    // On POSIX a rename silently replaces an existing target, which is why the name was checked
    // beforehand.
    fs::rename(from, to, error);
    if (error) Refused("move", from, to, error);
  }
  return pairs.empty() ? aside : pairs.front().second;
}

fs::path SaveFileKeeper::CopyAside(const fs::path& file) {
  const fs::path aside = FreeAsideName(file);
  const auto pairs = Pairs(file, aside);
  for (const auto& [from, to] : pairs) {
    std::error_code error;
    // With no options set, an existing target is an error and is not overwritten.
    fs::copy_file(from, to, fs::copy_options::none, error);
    if (!error) continue;
    std::error_code ignored;
    // Goes over all targets, since removing one not yet copied does no harm; the separate code
    // keeps the copy's own error for the message.
    for (const auto& [original, copy] : pairs) fs::remove(copy, ignored);
    Refused("copy", from, to, error);
  }
  return pairs.empty() ? aside : pairs.front().second;
}

}  // namespace hr
