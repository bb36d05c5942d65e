// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

#include "platform/engine/Signal.h"

namespace hr {

// How long the place that keeps the save keeps it. The desktop's disk keeps it for good; a
// browser may clear a site's storage when space runs low unless it agreed to keep it, and it
// answers some time after the page asks (the answer may never come while a prompt stays open).
enum class SaveKeeping { Kept, Asking, MayBeCleared };

// How the platform keeps the save's folder. On the desktop (and under Node) the folder is on
// the disk: a commit is kept once SQLite has written it. In the browser it is a copy in memory
// of what the browser keeps in IndexedDB: a commit is kept once that copy has been handed over,
// which the page does soon after each commit (several in a row go together) and when it is
// hidden. The desktop's side does nothing; the web's is in platform/web/.
class SaveSync final {
 public:
  SaveSync() = delete;

  // Whether `folder` is kept as whole snapshots. There SQLite has no shared memory for the
  // write-ahead log's index, and a snapshot must never hold two files of one commit apart: the
  // store keeps a rollback journal instead, so that the database file alone is the save
  // between any two commits.
  static bool Snapshotted(const std::filesystem::path& folder);
  // After a commit to a file in `folder`: hand the folder over soon.
  static void Committed(const std::filesystem::path& folder);

  // Why the last handing over did not reach the place that keeps it, or empty once one did;
  // the signal is raised whenever that changes.
  static const std::string& problem();
  static Signal<const std::string&>& problemChanged();

  // Whether the save outlasts a shortage of space; the signal is raised when the answer comes.
  static SaveKeeping keeping();
  static Signal<SaveKeeping>& keepingChanged();
};

}  // namespace hr
