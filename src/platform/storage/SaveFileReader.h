// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/storage/PrefsStore.h"

namespace hr {

// Looks into a save file without changing a byte of it or of its journal, and says what it
// holds: nothing yet, a healthy store with its entries, or damage (not ours, cut, corrupt).
// Throws std::runtime_error only when the file cannot be read at all (the disk fails, a
// journal waits beside it that cannot be opened), which says nothing about the file itself;
// Unreadable when the file or its journal is there and may not be read (its permissions).
class SaveFileReader final {
 public:
  class Unreadable final : public std::runtime_error {
   public:
    Unreadable(std::filesystem::path file, int error);
    const std::filesystem::path& file() const { return file_; }
    int error() const { return error_; }

   private:
    std::filesystem::path file_;
    int error_;
  };

  // Marks the file as ours in its header, so that a database of another program that happens
  // to sit at our path is recognised as such and kept, not adopted.
  static constexpr int kApplicationId = 0x48755368;
  static constexpr int kSchemaVersion = 1;
  // Milliseconds a connection waits for a lock held by another program (a backup, a tool).
  static constexpr int kBusyTimeoutMs = 100;
  static constexpr const char* kIntType = "int";
  static constexpr const char* kFloatType = "float";
  // The one table of a save, exactly as the store creates it: a file whose table differs (its
  // checks, a trigger beside it) may read well and still refuse every write.
  static constexpr const char* kCreateTable = R"(CREATE TABLE prefs (
  key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),
  type TEXT NOT NULL CHECK (type IN ('int', 'float')),
  value INTEGER NOT NULL
    CHECK (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
) WITHOUT ROWID)";

  struct Reading {
    enum class Verdict { Nothing, Empty, Healthy, Damaged };
    Verdict verdict = Verdict::Nothing;
    std::string reason;                      // what is damaged
    std::vector<PrefsStore::Entry> entries;  // sorted by key
  };

  SaveFileReader() = delete;

  static Reading Read(const std::filesystem::path& file);
  // "ok", or what SQLite's integrity check (or the attempt to run it) reports.
  static std::string CheckIntegrity(const std::filesystem::path& file);
};

}  // namespace hr
