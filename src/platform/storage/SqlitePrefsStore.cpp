// SPDX-License-Identifier: MIT
#include "platform/storage/SqlitePrefsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/compat/BitCast.h"
#include "platform/engine/Debug.h"
#include "platform/files/ErrorPhrase.h"
#include "platform/storage/SaveFileKeeper.h"
#include "platform/storage/SaveFileReader.h"
#include "platform/storage/SaveSync.h"

#ifndef __EMSCRIPTEN__
#include "platform/storage/WalCheckpointer.h"
#endif

namespace hr {

namespace fs = std::filesystem;

namespace {

// Pages in the write-ahead log (a set adds about one) at which the background checkpoint
// copies them into the database file.
constexpr int kCheckpointPages = 128;
// Bytes of write-ahead log kept on disk once it has been copied back; above the checkpoint
// size, so that the log is reused instead of cut and regrown.
constexpr int kJournalSizeLimitBytes = 1024 * 1024;

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// Floats are stored as their bit pattern, so that -0, NaN payloads and subnormals come back
// exactly (SQLite would turn a NaN into NULL).
std::int32_t Encode(const PrefsStore::Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  return compat::bit_cast<std::int32_t>(std::get<float>(value));
}

const char* TypeName(const PrefsStore::Value& value) {
  return std::holds_alternative<std::int32_t>(value) ? SaveFileReader::kIntType
                                                     : SaveFileReader::kFloatType;
}

bool SameBits(const PrefsStore::Value& a, const PrefsStore::Value& b) {
  return a.index() == b.index() && Encode(a) == Encode(b);
}

// Why nothing can be created in the file's folder, or empty when something can. Asked of the
// system rather than read off permission bits, which an administrator's process ignores while
// a read-only mount or an immutable folder still refuses it.
std::string FolderProblem(const fs::path& file) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK) == 0) return {};
  return fmt::format("the save folder {} cannot be written ({})", folder.string(),
                     std::strerror(errno));
}

std::string ReadOnlyProblem(const fs::path& file) {
  std::string problem = FolderProblem(file);
  return problem.empty() ? fmt::format("the save file {} is read-only", file.string()) : problem;
}

// Why a write did not reach the file, in the player's words and naming the file.
std::string Explain(const SQLite::Exception& error, const fs::path& file, sqlite3* db) {
  const int systemError = db ? sqlite3_system_errno(db) : 0;
  if (systemError == ENOSPC) return fmt::format("the disk is full ({})", file.string());
  if (systemError == EROFS || systemError == EACCES || systemError == EPERM)
    return ReadOnlyProblem(file);
  switch (error.getErrorCode() & 0xff) {
    case SQLITE_FULL:
      return fmt::format("the disk is full ({})", file.string());
    case SQLITE_READONLY:
      return ReadOnlyProblem(file);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return fmt::format("another program holds the save file {} locked", file.string());
    case SQLITE_CANTOPEN:
      if (std::string problem = FolderProblem(file); !problem.empty()) return problem;
      break;
    default:
      break;
  }
  return fmt::format("the save file {} cannot be written: {}", file.string(), error.what());
}

std::string EnsureFolder(const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (folder.empty()) return {};
  std::error_code error;
  fs::create_directories(folder, error);
  if (!error) return {};
  return fmt::format("cannot create the folder of the save file {} ({})", file.string(),
                     error.message());
}

#ifndef __EMSCRIPTEN__
// Runs inside every commit of the game's connection; replaces SQLite's own checkpoint, which
// would run right there, in the frame.
int OnWalCommit(void* checkpointer, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointPages) static_cast<WalCheckpointer*>(checkpointer)->Request();
  return SQLITE_OK;
}
#endif

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The write-ahead log where the folder is on a disk: a commit appends to it and never waits
// for the database file. A folder kept as snapshots (the browser's) keeps a rollback journal:
// see SaveSync::Snapshotted.
void Configure(SQLite::Database& db, const fs::path& file,
               SqlitePrefsStore::Durability durability) {
  const char* wanted = SaveSync::Snapshotted(FolderOf(file)) ? "delete" : "wal";
  const std::string mode =
      db.execAndGet(fmt::format("PRAGMA journal_mode = {}", wanted)).getString();
  if (mode != wanted) {
    Debug::Log(fmt::format("Preferences: {} runs with the {} journal", file.string(), mode));
  }
  // NORMAL in WAL mode commits into the operating system's cache without waiting for the
  // disk: that survives a crash of the game; FULL also survives a power cut.
  db.exec(durability == SqlitePrefsStore::Durability::PowerCut ? "PRAGMA synchronous = FULL"
                                                               : "PRAGMA synchronous = NORMAL");
  db.exec(fmt::format("PRAGMA journal_size_limit = {}", kJournalSizeLimitBytes));
}

void CreateSchema(SQLite::Database& db) {
  SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
  db.exec(SaveFileReader::kCreateTable);
  db.exec(fmt::format("PRAGMA application_id = {}", SaveFileReader::kApplicationId));
  db.exec(fmt::format("PRAGMA user_version = {}", SaveFileReader::kSchemaVersion));
  transaction.commit();
}

const PrefRange* RangeOf(std::span<const PrefRange> ranges, std::string_view key) {
  const auto it = std::find_if(ranges.begin(), ranges.end(),
                               [&](const PrefRange& range) { return range.key == key; });
  return it == ranges.end() ? nullptr : &*it;
}

// "Level 2147483647", or why the value is out of place when it is not even a whole number.
std::string ShowOutOfRange(const PrefsStore::Entry& entry, const PrefRange& range) {
  if (const auto* i = std::get_if<std::int32_t>(&entry.value))
    return fmt::format("{} {}, not {} to {}", entry.key, *i, range.min, range.max);
  return fmt::format("{} {}, not a whole number", entry.key, std::get<float>(entry.value));
}

}  // namespace

// The game's connection and what hangs on it. The checkpointer stops before the connection
// closes; closing the game's connection, the last one, then copies what is left of the log
// into the file and removes it.
struct SqlitePrefsStore::Link {
  std::unique_ptr<SQLite::Database> db;
#ifndef __EMSCRIPTEN__
  std::unique_ptr<WalCheckpointer> checkpointer;
#endif
  std::unique_ptr<SQLite::Statement> upsert;
  std::unique_ptr<SQLite::Statement> erase;

  ~Link() {
    if (db) sqlite3_wal_hook(db->getHandle(), nullptr, nullptr);
  }
};

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const fs::path& file, Durability durability,
                                                    std::span<const PrefRange> ranges,
                                                    Floats floats) {
  OpenResult result;
  Setup setup;
  setup.file = file;
  setup.durability = durability;
  SaveFileReader::Reading reading;
  try {
    reading = SaveFileReader::Read(file);
  } catch (const SaveFileReader::Unreadable& error) {
    result.refusal = fmt::format("cannot read the save: {} ({})", ErrorPhrase(error.error()),
                                 error.file().string());
    return result;
  } catch (const std::exception& error) {
    // Whatever the file holds, it is not to be replaced by a save that never saw it.
    setup.access = Access::Offline;
    setup.offlineProblem =
        fmt::format("the save file {} cannot be read ({})", file.string(), error.what());
    result.store.reset(new SqlitePrefsStore(std::move(setup)));
    return result;
  }
  using Verdict = SaveFileReader::Reading::Verdict;
  if (reading.verdict == Verdict::Damaged) {
    KeepDamaged(setup, result);
  } else if (reading.verdict == Verdict::Healthy) {
    setup.entries = std::move(reading.entries);
    DropOutOfRange(ranges, floats, setup, result);
  } else {
    setup.fresh = true;
  }
  result.store.reset(new SqlitePrefsStore(std::move(setup)));
  return result;
}

void SqlitePrefsStore::KeepDamaged(Setup& setup, OpenResult& result) {
  try {
    result.keptAs = SaveFileKeeper::MoveAside(setup.file);
  } catch (const std::runtime_error& error) {
    setup.access = Access::Offline;
    setup.offlineProblem = fmt::format("the save file {} is damaged and cannot be kept aside ({})",
                                       setup.file.string(), error.what());
    return;
  }
  setup.fresh = true;
  result.notice =
      fmt::format("The save file {} was damaged; it was kept as {} and a fresh save was started.",
                  setup.file.string(), result.keptAs->string());
}

void SqlitePrefsStore::DropOutOfRange(std::span<const PrefRange> ranges, Floats floats,
                                      Setup& setup, OpenResult& result) {
  std::vector<std::string> keys;
  std::vector<std::string> shown;
  for (const Entry& entry : setup.entries) {
    if (const auto* f = std::get_if<float>(&entry.value);
        f && floats == Floats::Finite && !std::isfinite(*f)) {
      keys.push_back(entry.key);
      shown.push_back(fmt::format("{} {}, not a finite number", entry.key, *f));
      continue;
    }
    const PrefRange* range = RangeOf(ranges, entry.key);
    if (!range) continue;
    const auto* i = std::get_if<std::int32_t>(&entry.value);
    if (i && range->Contains(*i)) continue;
    keys.push_back(entry.key);
    shown.push_back(ShowOutOfRange(entry, *range));
  }
  if (keys.empty()) return;
  std::erase_if(setup.entries, [&](const Entry& entry) {
    return std::find(keys.begin(), keys.end(), entry.key) != keys.end();
  });
  const std::string what = fmt::format("The save file {} held values outside the game's range ({})",
                                       setup.file.string(), fmt::join(shown, "; "));
  try {
    result.keptAs = SaveFileKeeper::CopyAside(setup.file);
  } catch (const std::runtime_error& error) {
    // Without a copy the file stays as it is: the values are only left unread.
    result.notice =
        fmt::format("{}; they are ignored and the rest of the save kept ({}).", what, error.what());
    return;
  }
  setup.dropped = std::move(keys);
  result.notice = fmt::format(
      "{}; it was kept as {}, those values were dropped and the rest of "
      "the save kept.",
      what, result.keptAs->string());
}

SqlitePrefsStore::SqlitePrefsStore(Setup setup)
    : file_(std::move(setup.file)),
      durability_(setup.durability),
      access_(setup.access),
      schemaPending_(setup.fresh),
      syncProblems_(SaveSync::problemChanged().Connect(
          [this](const std::string&) { TellCommitProblem(commitProblem_); })) {
  for (auto& entry : setup.entries) mirror_.Set(entry.key, entry.value);
  // Missing from the mirror, so that the commit removes them from the file.
  unsaved_.insert(setup.dropped.begin(), setup.dropped.end());
  if (access_ == Access::Offline) {
    TellCommitProblem(std::move(setup.offlineProblem));
    return;
  }
  if (HasUnsavedChanges()) {
    Commit();
    return;
  }
  TellCommitProblem(Connect());
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

std::string SqlitePrefsStore::CheckIntegrity(const fs::path& file) {
  return SaveFileReader::CheckIntegrity(file);
}

std::optional<std::int32_t> SqlitePrefsStore::GetInt(std::string_view key) const {
  return mirror_.GetInt(key);
}

std::optional<float> SqlitePrefsStore::GetFloat(std::string_view key) const {
  return mirror_.GetFloat(key);
}

void SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
  Set(key, value);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
  return mirror_.HasKey(key);
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
  if (!mirror_.HasKey(key) && !unsaved_.contains(key)) return;
  mirror_.DeleteKey(key);
  unsaved_.emplace(key);
  Commit();
}

void SqlitePrefsStore::DeleteAll() {
  mirror_.DeleteAll();
  unsaved_.clear();
  clearUnsaved_ = true;
  Commit();
}

std::vector<PrefsStore::Entry> SqlitePrefsStore::Entries() const {
  return mirror_.Entries();
}

bool SqlitePrefsStore::Flush() {
  Commit();
  return !HasUnsavedChanges();
}

void SqlitePrefsStore::Set(std::string_view key, Value value) {
  const Value* current = mirror_.Find(key);
  // Games tend to write the same value every round; only a change costs a commit.
  if (current != nullptr && SameBits(*current, value) && !unsaved_.contains(key)) return;
  mirror_.Set(key, value);
  unsaved_.emplace(key);
  Commit();
}

std::string SqlitePrefsStore::Connect() {
  if (std::string problem = EnsureFolder(file_); !problem.empty()) return problem;
  auto link = std::make_unique<Link>();
  try {
    link->db = std::make_unique<SQLite::Database>(
        file_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, SaveFileReader::kBusyTimeoutMs);
    // SQLite quietly opens a file it may not write for reading only; every commit would fail.
    if (sqlite3_db_readonly(link->db->getHandle(), "main") == 1) return ReadOnlyProblem(file_);
    Configure(*link->db, file_, durability_);
    if (schemaPending_) {
      CreateSchema(*link->db);
      schemaPending_ = false;
    }
    StartCheckpoints(*link);
    link->upsert = std::make_unique<SQLite::Statement>(*link->db, kUpsert);
    link->erase = std::make_unique<SQLite::Statement>(*link->db, kErase);
  } catch (const SQLite::Exception& error) {
    return Explain(error, file_, link->db ? link->db->getHandle() : nullptr);
  }
  link_ = std::move(link);
  return {};
}

// A build with threads copies the log back on a thread of its own. One without (the web's)
// leaves it to SQLite inside the commit that fills the log: a checkpoint of its own connection
// would need the shared memory that such a build has not got, and there the file system is the
// page's memory or the system's cache, where a checkpoint waits for no disk.
void SqlitePrefsStore::StartCheckpoints(Link& link) {
#ifdef __EMSCRIPTEN__
  sqlite3_wal_autocheckpoint(link.db->getHandle(), kCheckpointPages);
#else
  link.checkpointer = std::make_unique<WalCheckpointer>(file_);
  sqlite3_wal_hook(link.db->getHandle(), &OnWalCommit, link.checkpointer.get());
#endif
}

// Writes every change the file has not seen yet in one transaction. A failure leaves them
// pending for the next change instead of reaching into the game as an exception, and tells
// the player through saveProblem() until a commit succeeds again.
void SqlitePrefsStore::Commit() {
  if (access_ == Access::Offline || !HasUnsavedChanges()) return;
  if (!link_) {
    if (std::string problem = Connect(); !problem.empty()) {
      TellCommitProblem(std::move(problem));
      return;
    }
  }
  try {
    SQLite::Transaction transaction(*link_->db, SQLite::TransactionBehavior::IMMEDIATE);
    if (clearUnsaved_) link_->db->exec("DELETE FROM prefs");
    for (const std::string& key : unsaved_) WriteRow(key);
    transaction.commit();
  } catch (const SQLite::Exception& error) {
    Debug::Log(fmt::format("Preferences: cannot save to {}, will retry: {}", file_.string(),
                           error.what()));
    TellCommitProblem(Explain(error, file_, link_->db->getHandle()));
    // A connection that lost the right to write keeps failing; the next change opens another.
    if ((error.getErrorCode() & 0xff) == SQLITE_READONLY) link_.reset();
    return;
  }
  unsaved_.clear();
  clearUnsaved_ = false;
  TellCommitProblem({});
  SaveSync::Committed(FolderOf(file_));
}

// What the player hears: a commit that failed, or else a commit that the platform could not
// keep (the browser refused its storage).
void SqlitePrefsStore::TellCommitProblem(std::string problem) {
  commitProblem_ = std::move(problem);
  ReportSaveProblem(commitProblem_.empty() ? SaveSync::problem() : commitProblem_);
}

void SqlitePrefsStore::WriteRow(const std::string& key) {
  const Value* value = mirror_.Find(key);
  // A statement that failed last time reports that failure again on its first reset.
  if (value == nullptr) {
    link_->erase->tryReset();
    link_->erase->bind(1, key);
    link_->erase->exec();
    return;
  }
  link_->upsert->tryReset();
  link_->upsert->bind(1, key);
  link_->upsert->bind(2, TypeName(*value));
  link_->upsert->bind(3, Encode(*value));
  link_->upsert->exec();
}

}  // namespace hr
