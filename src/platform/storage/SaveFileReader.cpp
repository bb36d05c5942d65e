// SPDX-License-Identifier: MIT
#include "platform/storage/SaveFileReader.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/files/ErrorPhrase.h"

#include "platform/compat/BitCast.h"

namespace hr {

namespace fs = std::filesystem;

namespace {

using Reading = SaveFileReader::Reading;

// Every SQLite database starts with this; its header is 100 bytes long.
constexpr std::string_view kSqliteMagic("SQLite format 3\0", 16);
constexpr std::uintmax_t kSqliteHeaderBytes = 100;

// The file is unreadable as a save.
class Damage final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::uintmax_t SizeOrZero(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  return error ? 0 : size;
}

fs::path Journal(const fs::path& file) {
  return fs::path(file.string() + "-wal");
}

bool Forbidden(int error) {
  return error == EACCES || error == EPERM;
}

// A file that is there but may not be opened says nothing about what it holds: it is no damage,
// and it must not be moved aside for a fresh save that never saw it. A folder that may not be
// looked into may hold a save just the same.
void CheckReadable(const fs::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    if (Forbidden(errno)) throw SaveFileReader::Unreadable(file, errno);
    return;
  }
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  if (Forbidden(errno)) throw SaveFileReader::Unreadable(file, errno);
}

bool HasSqliteHeader(const fs::path& file) {
  if (SizeOrZero(file) < kSqliteHeaderBytes) return false;
  std::ifstream in(file, std::ios::binary);
  std::string magic(kSqliteMagic.size(), '\0');
  in.read(magic.data(), static_cast<std::streamsize>(magic.size()));
  return in && magic == kSqliteMagic;
}

// The header's file format write version: 1 (rollback journal) or 2 (write-ahead log). SQLite
// opens a file with any other version read-only, so such a save reads well and then refuses
// every write; found by the save-file fuzzer.
int WriteVersion(const fs::path& file) {
  constexpr std::streamoff kWriteVersionOffset = 18;
  std::ifstream in(file, std::ios::binary);
  in.seekg(kWriteVersionOffset);
  const int version = in.get();
  return in ? version : -1;
}

// Reading a file through a read-only connection fails for one of two reasons: the file cannot
// be reached (no access, no room for the reader's index, the disk fails, another program holds
// a lock), or what it holds is not a database SQLite can read: that is damage, whatever the code
// says ("unsupported file format" is a plain SQLITE_ERROR; a record that claims gigabytes is
// "out of memory", since SQLite refuses to allocate that much, while a save of a few pages
// never needs more than a little).
bool IsDamage(const SQLite::Exception& error) {
  switch (error.getErrorCode() & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

// "file:/saves/my%20game.db?immutable=1": SQLite then reads the file as it lies, without the
// index beside it that a reader of a WAL database has to create.
std::string ImmutableUri(const fs::path& file) {
  std::string uri = "file:";
  for (const unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
      uri += static_cast<char>(c);
    else
      uri += fmt::format("%{:02X}", c);
  }
  return uri + "?immutable=1";
}

// A read-only connection that never checkpoints, so that looking at a damaged file cannot
// change a byte of it or of its journal.
SQLite::Database OpenForReading(const fs::path& file, bool asItLies) {
  SQLite::Database db =
      asItLies ? SQLite::Database(ImmutableUri(file), SQLite::OPEN_READONLY | SQLite::OPEN_URI,
                                  SaveFileReader::kBusyTimeoutMs)
               : SQLite::Database(file, SQLite::OPEN_READONLY, SaveFileReader::kBusyTimeoutMs);
  sqlite3_db_config(db.getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  return db;
}

std::string IntegrityAnswer(SQLite::Database& db) {
  SQLite::Statement check(db, "PRAGMA integrity_check");
  if (!check.executeStep()) return "the integrity check gave no answer";
  return check.getColumn(0).getString();
}

void CheckSchema(SQLite::Database& db) {
  SQLite::Statement schema(db, "SELECT type, name, sql FROM sqlite_master");
  int objects = 0;
  for (; schema.executeStep(); ++objects) {
    if (schema.getColumn(0).getString() != "table" || schema.getColumn(1).getString() != "prefs" ||
        schema.getColumn(2).getString() != SaveFileReader::kCreateTable)
      throw Damage("the file holds another schema than the game's");
  }
  if (objects != 1) throw Damage("the prefs table is missing");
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
  if (typeName == SaveFileReader::kIntType) return {key.getString(), bits};
  if (typeName == SaveFileReader::kFloatType)
    return {key.getString(), compat::bit_cast<float>(bits)};
  throw Damage("an entry of unknown type '" + typeName + "'");
}

Reading ReadStore(const fs::path& file, bool asItLies) {
  SQLite::Database db = OpenForReading(file, asItLies);
  if (const std::string answer = IntegrityAnswer(db); answer != "ok")
    throw Damage("integrity check: " + answer);
  const int applicationId = db.execAndGet("PRAGMA application_id").getInt();
  const int tables = db.execAndGet("SELECT count(*) FROM sqlite_master").getInt();
  if (applicationId == 0 && tables == 0) return {Reading::Verdict::Empty, {}, {}};
  if (applicationId != SaveFileReader::kApplicationId)
    throw Damage("the file belongs to another program");
  const int version = db.execAndGet("PRAGMA user_version").getInt();
  if (version != SaveFileReader::kSchemaVersion)
    throw Damage(fmt::format("unknown schema version {}", version));
  CheckSchema(db);

  Reading reading{Reading::Verdict::Healthy, {}, {}};
  SQLite::Statement rows(db, "SELECT key, type, value FROM prefs ORDER BY key");
  while (rows.executeStep()) reading.entries.push_back(ReadEntry(rows));
  return reading;
}

// Damage as a verdict; any other failure (the file cannot be opened at all) as an exception.
Reading Diagnose(const fs::path& file, bool asItLies) {
  try {
    return ReadStore(file, asItLies);
  } catch (const Damage& damage) {
    return {Reading::Verdict::Damaged, damage.what(), {}};
  } catch (const SQLite::Exception& error) {
    if (!IsDamage(error)) throw;
    return {Reading::Verdict::Damaged, error.what(), {}};
  }
}

}  // namespace

SaveFileReader::Unreadable::Unreadable(fs::path file, int error)
    : std::runtime_error(fmt::format("{}: {}", file.string(), ErrorPhrase(error))),
      file_(std::move(file)),
      error_(error) {}

Reading SaveFileReader::Read(const fs::path& file) {
  CheckReadable(file);
  CheckReadable(Journal(file));
  if (SizeOrZero(file) == 0) {
    // A crash between creating the file and the first commit leaves nothing to keep; a
    // journal without its database would be deleted by SQLite, so it counts as damage.
    if (SizeOrZero(Journal(file)) == 0) return {};
    return {Reading::Verdict::Damaged, "a journal without its database", {}};
  }
  // Decided before SQLite sees the file: opening it would rebuild the -shm index from a
  // journal that may belong to something else entirely.
  if (!HasSqliteHeader(file)) {
    return {Reading::Verdict::Damaged, "not a database, or cut inside its header", {}};
  }
  if (const int version = WriteVersion(file); version != 1 && version != 2) {
    return {Reading::Verdict::Damaged,
            fmt::format("a file format version ({}) that the game cannot write", version),
            {}};
  }
  try {
    return Diagnose(file, false);
  } catch (const SQLite::Exception&) {
    // A read-only folder or a full disk leaves no room for the index that a reader of the
    // journal needs. Without a journal, the file alone is the whole save and is read as it
    // lies; with one, reading the file alone would miss the latest changes.
    if (SizeOrZero(Journal(file)) != 0) throw;
    return Diagnose(file, true);
  }
}

std::string SaveFileReader::CheckIntegrity(const fs::path& file) {
  try {
    SQLite::Database db = OpenForReading(file, false);
    return IntegrityAnswer(db);
  } catch (const SQLite::Exception& error) {
    return error.what();
  }
}

}  // namespace hr
