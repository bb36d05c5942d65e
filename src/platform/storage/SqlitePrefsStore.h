// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/PrefRange.h"
#include "platform/storage/PrefsStore.h"

namespace hr {

// Preferences in one SQLite file. Every set commits before it returns, so a value the game
// has shown survives a crash of the process; reads are served from memory, since this store
// is the file's only writer. A damaged file is renamed aside, never overwritten, and a fresh
// store starts in its place.
//
// A save that is there but may not be read (its permissions) is refused: Open makes no store,
// touches nothing, and says why, for the game to stop. Otherwise opening never fails: a save
// that can be read but not written (a read-only file or folder, a full disk) is played from
// memory and every change is retried with the next one; a save that SQLite cannot read (the
// disk fails) is left alone and the game plays on in memory. Either way saveProblem() says why
// progress is not reaching the disk.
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
    // Set, with no store, when the save may not be read: "cannot read the save: permission
    // denied (D/hushrun.db)".
    std::string refusal;
  };

  // Which floats a save may hold: any bits at all, or finite numbers only.
  enum class Floats { Any, Finite };

  // Creates the folder and the file as needed. An int under one of `ranges` that lies outside
  // it, or a float that `floats` does not allow, is damaged data: the file is copied aside, the
  // key dropped and the rest of the save kept.
  static OpenResult Open(const std::filesystem::path& file,
                         Durability durability = Durability::ProcessCrash,
                         std::span<const PrefRange> ranges = {}, Floats floats = Floats::Any);
  // "ok", or what SQLite's integrity check finds wrong with the file; for tools and tests that
  // look at a save without opening it as one.
  static std::string CheckIntegrity(const std::filesystem::path& file);
  ~SqlitePrefsStore() override;

  std::optional<std::int32_t> GetInt(std::string_view key) const override;
  std::optional<float> GetFloat(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override;
  bool Flush() override;

  const std::filesystem::path& file() const { return file_; }
  // True while a change could not be committed (disk full, file locked by another program).
  // The game keeps seeing the value; the commit is retried with the next change.
  bool HasUnsavedChanges() const { return clearUnsaved_ || !unsaved_.empty(); }

 private:
  struct Link;
  // How the store reaches its file.
  enum class Access {
    Writable,  // a connection is open, or is opened again with the next change
    Offline,   // the file could not be read: it is never written, changes stay in memory
  };
  struct Setup {
    std::filesystem::path file;
    Durability durability = Durability::ProcessCrash;
    Access access = Access::Writable;
    bool fresh = false;                // the file holds no schema yet
    std::vector<Entry> entries;        // what the file holds
    std::vector<std::string> dropped;  // keys to remove from the file
    std::string offlineProblem;        // why the file is never written, when offline
  };

  explicit SqlitePrefsStore(Setup setup);
  static void KeepDamaged(Setup& setup, OpenResult& result);
  static void DropOutOfRange(std::span<const PrefRange> ranges, Floats floats, Setup& setup,
                             OpenResult& result);

  void Set(std::string_view key, Value value);
  void Commit();
  void TellCommitProblem(std::string problem);
  void StartCheckpoints(Link& link);
  // Opens the game's connection; the reason when it cannot be opened for writing.
  std::string Connect();
  void WriteRow(const std::string& key);

  std::filesystem::path file_;
  Durability durability_;
  Access access_;
  bool schemaPending_;
  std::unique_ptr<Link> link_;  // null while the file cannot be written
  MemoryPrefsStore mirror_;
  std::set<std::string, std::less<>> unsaved_;
  bool clearUnsaved_ = false;
  std::string commitProblem_;
  Connection syncProblems_;
};

}  // namespace hr
