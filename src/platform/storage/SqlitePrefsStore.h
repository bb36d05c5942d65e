// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/PrefsStore.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace hr {

class WalCheckpointer;

// Preferences in one SQLite file. Every set commits before it returns, so a value the game
// has shown survives a crash of the process; reads are served from memory, since this store
// is the file's only writer. A damaged file is renamed aside, never overwritten, and a fresh
// store starts in its place.
class SqlitePrefsStore final : public PrefsStore {
 public:
  enum class Durability {
    ProcessCrash,  // a commit reaches the operating system before the set returns
    PowerCut,      // a commit also waits for the disk: costs a flash write per set
  };

  struct OpenResult {
    std::unique_ptr<SqlitePrefsStore> store;
    // For the player, when something happened to the old save.
    std::optional<std::string> notice;
    // Where a damaged file was kept.
    std::optional<std::filesystem::path> keptAs;
  };

  // Creates the folder and the file as needed. Throws std::runtime_error naming the path
  // when no store can be opened there.
  static OpenResult Open(const std::filesystem::path& file,
                         Durability durability = Durability::ProcessCrash);
  ~SqlitePrefsStore() override;

  std::optional<std::int32_t> GetInt(std::string_view key) const override;
  std::optional<float> GetFloat(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override;

  const std::filesystem::path& file() const { return file_; }
  // True while a change could not be committed (disk full, file locked by another program).
  // The game keeps seeing the value; the commit is retried with the next change.
  bool HasUnsavedChanges() const { return clearUnsaved_ || !unsaved_.empty(); }

 private:
  SqlitePrefsStore(std::filesystem::path file, Durability durability, bool fresh,
                   std::vector<Entry> entries);

  void Set(std::string_view key, Value value);
  void Commit();
  void WriteRow(const std::string& key);

  std::filesystem::path file_;
  std::unique_ptr<SQLite::Database> db_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  std::unique_ptr<SQLite::Statement> upsert_;
  std::unique_ptr<SQLite::Statement> erase_;
  MemoryPrefsStore mirror_;
  std::set<std::string, std::less<>> unsaved_;
  bool clearUnsaved_ = false;
};

}  // namespace hr
