// SPDX-License-Identifier: MIT
#include "platform/storage/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>
#include <bit>
#include <chrono>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/storage/WalCheckpointer.h"

namespace hr {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours in its header, so that a database of another program that happens
// to sit at our path is recognised as such and kept, not adopted.
constexpr int kApplicationId = 0x48755368;
constexpr int kSchemaVersion = 1;
// Milliseconds a commit waits for a lock held by another program (a backup, a debug tool).
constexpr int kBusyTimeoutMs = 100;
// Pages in the write-ahead log (a set adds about one) at which the background checkpoint
// copies them into the database file.
constexpr int kCheckpointPages = 128;
// Bytes of write-ahead log kept on disk once it has been copied back; above the checkpoint
// size, so that the log is reused instead of cut and regrown.
constexpr int kJournalSizeLimitBytes = 1024 * 1024;

constexpr const char* kCreateTable = R"(CREATE TABLE prefs (
  key TEXT PRIMARY KEY NOT NULL CHECK (typeof(key) = 'text'),
  type TEXT NOT NULL CHECK (type IN ('int', 'float')),
  value INTEGER NOT NULL
    CHECK (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)
) WITHOUT ROWID)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

constexpr const char* kIntType = "int";
constexpr const char* kFloatType = "float";

// Every SQLite database starts with this; its header is 100 bytes long.
constexpr std::string_view kSqliteMagic("SQLite format 3\0", 16);
constexpr std::uintmax_t kSqliteHeaderBytes = 100;

// SQLite's companions of a database file; they belong to it and move with it.
constexpr std::array<const char*, 3> kSiblingSuffixes = {"-wal", "-shm", "-journal"};

// The file is unreadable as a save: it is kept aside and replaced by a fresh one.
class Damage final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Diagnosis {
  enum class Verdict { Nothing, Empty, Healthy, Damaged };
  Verdict verdict = Verdict::Nothing;
  std::string reason;
  std::vector<PrefsStore::Entry> entries;
};

fs::path Sibling(const fs::path& file, const char* suffix) {
  return fs::path(file.string() + suffix);
}

std::uintmax_t SizeOrZero(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  return error ? 0 : size;
}

bool Exists(const fs::path& file) {
  std::error_code error;
  return fs::exists(fs::symlink_status(file, error));
}

// Floats are stored as their bit pattern, so that -0, NaN payloads and subnormals come back
// exactly (SQLite would turn a NaN into NULL).
std::int32_t Encode(const PrefsStore::Value& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  return std::bit_cast<std::int32_t>(std::get<float>(value));
}

const char* TypeName(const PrefsStore::Value& value) {
  return std::holds_alternative<std::int32_t>(value) ? kIntType : kFloatType;
}

bool SameBits(const PrefsStore::Value& a, const PrefsStore::Value& b) {
  return a.index() == b.index() && Encode(a) == Encode(b);
}

bool HasSqliteHeader(const fs::path& file) {
  if (SizeOrZero(file) < kSqliteHeaderBytes) return false;
  std::ifstream in(file, std::ios::binary);
  std::string magic(kSqliteMagic.size(), '\0');
  in.read(magic.data(), static_cast<std::streamsize>(magic.size()));
  return in && magic == kSqliteMagic;
}

bool IsDamage(const SQLite::Exception& error) {
  const int code = error.getErrorCode() & 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT;
}

void CheckIntegrity(SQLite::Database& db) {
  SQLite::Statement check(db, "PRAGMA integrity_check");
  if (!check.executeStep()) throw Damage("the integrity check gave no answer");
  const std::string answer = check.getColumn(0).getString();
  if (answer != "ok") throw Damage("integrity check: " + answer);
}

void CheckColumns(SQLite::Database& db) {
  struct Column {
    const char* name;
    const char* type;
    int primaryKey;
  };
  constexpr std::array<Column, 3> kExpected = {
      {{"key", "TEXT", 1}, {"type", "TEXT", 0}, {"value", "INTEGER", 0}}};
  SQLite::Statement info(db, "PRAGMA table_info(prefs)");
  std::size_t seen = 0;
  for (; info.executeStep(); ++seen) {
    if (seen >= kExpected.size()) throw Damage("the prefs table has extra columns");
    const Column& expected = kExpected[seen];
    if (info.getColumn(1).getString() != expected.name ||
        info.getColumn(2).getString() != expected.type ||
        info.getColumn(5).getInt() != expected.primaryKey) {
      throw Damage("the prefs table has unexpected columns");
    }
  }
  if (seen != kExpected.size()) throw Damage("the prefs table is missing or incomplete");
}

PrefsStore::Entry ReadEntry(SQLite::Statement& row) {
  const SQLite::Column key = row.getColumn(0);
  const SQLite::Column type = row.getColumn(1);
  const SQLite::Column value = row.getColumn(2);
  if (!key.isText() || !type.isText() || !value.isInteger()) {
    throw Damage("an entry of the wrong type");
  }
  const std::int64_t raw = value.getInt64();
  if (raw < std::numeric_limits<std::int32_t>::min() ||
      raw > std::numeric_limits<std::int32_t>::max()) {
    throw Damage("an entry out of range");
  }
  const auto bits = static_cast<std::int32_t>(raw);
  const std::string typeName = type.getString();
  if (typeName == kIntType) return {key.getString(), bits};
  if (typeName == kFloatType) return {key.getString(), std::bit_cast<float>(bits)};
  throw Damage("an entry of unknown type '" + typeName + "'");
}

// Reads the whole file through a read-only connection that never checkpoints, so that
// looking at a damaged file cannot change a byte of it or of its journal.
Diagnosis ReadStore(const fs::path& file) {
  SQLite::Database db(file, SQLite::OPEN_READONLY, kBusyTimeoutMs);
  sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  CheckIntegrity(db);
  const int applicationId = db.execAndGet("PRAGMA application_id").getInt();
  const int tables = db.execAndGet("SELECT count(*) FROM sqlite_master").getInt();
  if (applicationId == 0 && tables == 0) return {Diagnosis::Verdict::Empty, {}, {}};
  if (applicationId != kApplicationId) throw Damage("the file belongs to another program");
  const int version = db.execAndGet("PRAGMA user_version").getInt();
  if (version != kSchemaVersion) throw Damage(fmt::format("unknown schema version {}", version));
  CheckColumns(db);

  Diagnosis diagnosis{Diagnosis::Verdict::Healthy, {}, {}};
  SQLite::Statement rows(db, "SELECT key, type, value FROM prefs ORDER BY key");
  while (rows.executeStep()) diagnosis.entries.push_back(ReadEntry(rows));
  return diagnosis;
}

Diagnosis Examine(const fs::path& file) {
  if (SizeOrZero(file) == 0) {
    // A crash between creating the file and the first commit leaves nothing to keep; a
    // journal without its database would be deleted by SQLite, so it counts as damage.
    if (SizeOrZero(Sibling(file, "-wal")) == 0) return {};
    return {Diagnosis::Verdict::Damaged, "a journal without its database", {}};
  }
  // Decided before SQLite sees the file: opening it would rebuild the -shm index from a
  // journal that may belong to something else entirely.
  if (!HasSqliteHeader(file)) {
    return {Diagnosis::Verdict::Damaged, "not a database, or cut inside its header", {}};
  }
  try {
    return ReadStore(file);
  } catch (const Damage& damage) {
    return {Diagnosis::Verdict::Damaged, damage.what(), {}};
  } catch (const SQLite::Exception& error) {
    if (!IsDamage(error)) throw;
    return {Diagnosis::Verdict::Damaged, error.what(), {}};
  }
}

bool AsideNameTaken(const fs::path& aside) {
  if (Exists(aside)) return true;
  for (const char* suffix : kSiblingSuffixes) {
    if (Exists(Sibling(aside, suffix))) return true;
  }
  return false;
}

// "prefs.db.damaged-20250101T120000Z", with a counter when that name is taken already: an
// earlier damaged file is never overwritten.
fs::path FreeAsideName(const fs::path& file) {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  const std::string base =
      fmt::format("{}.damaged-{:%Y%m%dT%H%M%SZ}", file.string(), fmt::gmtime(now));
  fs::path aside(base);
  for (int counter = 2; AsideNameTaken(aside); ++counter) {
    aside = fs::path(fmt::format("{}-{}", base, counter));
  }
  return aside;
}

void Move(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error) {
    throw std::runtime_error(fmt::format("Cannot move the damaged save file {} aside to {}: {}",
                                         from.string(), to.string(), error.message()));
  }
}

// Renames the file and its companions aside; returns the name the player should look for.
fs::path SetAside(const fs::path& file) {
  const fs::path aside = FreeAsideName(file);
  std::optional<fs::path> kept;
  if (Exists(file)) {
    Move(file, aside);
    kept = aside;
  }
  for (const char* suffix : kSiblingSuffixes) {
    if (!Exists(Sibling(file, suffix))) continue;
    Move(Sibling(file, suffix), Sibling(aside, suffix));
    if (!kept) kept = Sibling(aside, suffix);
  }
  return kept.value_or(aside);
}

void EnsureFolder(const fs::path& file) {
  const fs::path folder = file.parent_path();
  if (folder.empty()) return;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    throw std::runtime_error(
        fmt::format("Cannot open the save file {}: cannot create the folder {}: {}", file.string(),
                    folder.string(), error.message()));
  }
}

// Runs inside every commit of the game's connection; replaces SQLite's own checkpoint, which
// would run right there, in the frame.
int OnWalCommit(void* checkpointer, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointPages) static_cast<WalCheckpointer*>(checkpointer)->Request();
  return SQLITE_OK;
}

void CreateSchema(SQLite::Database& db) {
  SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
  db.exec(kCreateTable);
  db.exec(fmt::format("PRAGMA application_id = {}", kApplicationId));
  db.exec(fmt::format("PRAGMA user_version = {}", kSchemaVersion));
  transaction.commit();
}

}  // namespace

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const fs::path& file, Durability durability) {
  EnsureFolder(file);
  OpenResult result;
  try {
    Diagnosis diagnosis = Examine(file);
    if (diagnosis.verdict == Diagnosis::Verdict::Damaged) {
      result.keptAs = SetAside(file);
      result.notice = fmt::format(
          "The save file {} was damaged; it was kept as {} and a fresh save was started.",
          file.string(), result.keptAs->string());
      Debug::Log(fmt::format("Preferences: {} ({})", *result.notice, diagnosis.reason));
    }
    const bool fresh = diagnosis.verdict != Diagnosis::Verdict::Healthy;
    result.store.reset(new SqlitePrefsStore(file, durability, fresh, std::move(diagnosis.entries)));
  } catch (const SQLite::Exception& error) {
    std::string message =
        fmt::format("Cannot open the save file {}: {}", file.string(), error.what());
    if (result.keptAs) {
      message += fmt::format(" (the damaged file was kept as {})", result.keptAs->string());
    }
    throw std::runtime_error(message);
  }
  return result;
}

SqlitePrefsStore::SqlitePrefsStore(fs::path file, Durability durability, bool fresh,
                                   std::vector<Entry> entries)
    : file_(std::move(file)),
      db_(std::make_unique<SQLite::Database>(file_, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                             kBusyTimeoutMs)) {
  const std::string mode = db_->execAndGet("PRAGMA journal_mode = WAL").getString();
  if (mode != "wal") {
    Debug::Log(fmt::format("Preferences: {} runs with the {} journal", file_.string(), mode));
  }
  // NORMAL in WAL mode commits into the operating system's cache without waiting for the
  // disk: that survives a crash of the game; FULL also survives a power cut.
  db_->exec(durability == Durability::PowerCut ? "PRAGMA synchronous = FULL"
                                               : "PRAGMA synchronous = NORMAL");
  db_->exec(fmt::format("PRAGMA journal_size_limit = {}", kJournalSizeLimitBytes));
  if (fresh) CreateSchema(*db_);
  checkpointer_ = std::make_unique<WalCheckpointer>(file_);
  sqlite3_wal_hook(db_->getHandle(), &OnWalCommit, checkpointer_.get());
  upsert_ = std::make_unique<SQLite::Statement>(*db_, kUpsert);
  erase_ = std::make_unique<SQLite::Statement>(*db_, kErase);
  for (auto& entry : entries) mirror_.Set(entry.key, entry.value);
}

// The checkpointer stops first; closing the game's connection, the last one, then copies what
// is left of the log into the file and removes it.
SqlitePrefsStore::~SqlitePrefsStore() {
  sqlite3_wal_hook(db_->getHandle(), nullptr, nullptr);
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

void SqlitePrefsStore::Set(std::string_view key, Value value) {
  const Value* current = mirror_.Find(key);
  // Games tend to write the same value every round; only a change costs a commit.
  if (current != nullptr && SameBits(*current, value) && !unsaved_.contains(key)) return;
  mirror_.Set(key, value);
  unsaved_.emplace(key);
  Commit();
}

// Writes every change the file has not seen yet in one transaction. A failure leaves them
// pending for the next change instead of reaching into the game as an exception.
void SqlitePrefsStore::Commit() {
  try {
    SQLite::Transaction transaction(*db_, SQLite::TransactionBehavior::IMMEDIATE);
    if (clearUnsaved_) db_->exec("DELETE FROM prefs");
    for (const std::string& key : unsaved_) WriteRow(key);
    transaction.commit();
  } catch (const SQLite::Exception& error) {
    Debug::Log(fmt::format("Preferences: cannot save to {}, will retry: {}", file_.string(),
                           error.what()));
    return;
  }
  unsaved_.clear();
  clearUnsaved_ = false;
}

void SqlitePrefsStore::WriteRow(const std::string& key) {
  const Value* value = mirror_.Find(key);
  // A statement that failed last time reports that failure again on its first reset.
  if (value == nullptr) {
    erase_->tryReset();
    erase_->bind(1, key);
    erase_->exec();
    return;
  }
  upsert_->tryReset();
  upsert_->bind(1, key);
  upsert_->bind(2, TypeName(*value));
  upsert_->bind(3, Encode(*value));
  upsert_->exec();
}

}  // namespace hr
