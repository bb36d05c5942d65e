// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace hr {

// Keeps a save file that the game will not use as it is beside it, under a name of its own
// ("prefs.db.damaged-20250101T120000Z", with a counter when that name is taken): an earlier
// kept file is never overwritten. SQLite's companions of the file (-wal, -shm, -journal) keep
// their suffix, so that SQLite still pairs them with the kept file. Both throw
// std::runtime_error naming the files when the file system refuses.
class SaveFileKeeper final {
 public:
  SaveFileKeeper() = delete;

  // Renames the file and its companions aside; returns the name the player should look for.
  static std::filesystem::path MoveAside(const std::filesystem::path& file);
  // Copies them aside and leaves the originals in place; a failed copy leaves no part behind.
  static std::filesystem::path CopyAside(const std::filesystem::path& file);
};

}  // namespace hr
