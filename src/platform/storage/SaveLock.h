// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace hr {

// One game per save. Two games on one save would each write their own idea of it over the
// other's, and the slower one's older level would win. The lock is the operating system's (or
// the browser's), held as long as the game plays and let go however the game ends, so that a
// killed game never leaves a stale lock behind. Each platform brings its own backend.
class SaveLock {
 public:
  virtual ~SaveLock() = default;

  // The platform's lock on the save `file`; null, with "another Hush Run is using this save:
  // FILE" in `error`, when another game holds it. A save whose lock cannot be made at all (a
  // read-only folder) cannot be written by any game either, and is played unlocked.
  static std::unique_ptr<SaveLock> Take(const std::filesystem::path& file, std::string& error);
};

}  // namespace hr
