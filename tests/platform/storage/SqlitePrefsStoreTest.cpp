// SPDX-License-Identifier: MIT
#include "platform/storage/SqlitePrefsStore.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "StorageTestSupport.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::ReadBytes;
using test::WriteBytes;
using ::testing::HasSubstr;

// The fixtures are copied to a test's own directory before they are opened, so a store never
// changes the originals.
const fs::path kFixtures = fs::path(HR_SOURCE_DIR) / "tests/platform/storage/fixtures";
// Added to the save path to find the database, its write-ahead log and the shared-memory index of
// that log.
const char* const kCompanions[] = {"", "-wal", "-shm"};

// The helpers all start from file_, so a test that assigns a new path takes them along. SaveFiles
// and KeptFiles return snapshots of the bytes, which makes it possible to compare the state before
// and after an opening.
class SqlitePrefsStoreTest : public ::testing::Test {
 protected:
  // The saves folder does not exist yet: opening has to create it.
  SqlitePrefsStore::OpenResult Open() { return SqlitePrefsStore::Open(file_); }

  // The bytes of the save file and of each companion it has, by suffix.
  std::map<std::string, std::string> SaveFiles() const {
    std::map<std::string, std::string> files;
    for (const char* suffix : kCompanions) {
      const fs::path file(file_.string() + suffix);
      // Missing files get no entry, so the map also records which files existed.
      if (fs::exists(file)) files[suffix] = ReadBytes(file);
    }
    return files;
  }

  // The files set aside as damaged, by aside name.
  std::map<std::string, std::string> KeptFiles() const {
    // A time stamp to the second, then an optional counter for names already taken, then an
    // optional companion suffix. regex_match needs the whole name to fit, so the live save is
    // never counted.
    static const std::regex kAsideName(R"(prefs\.db\.damaged-\d{8}T\d{6}Z(-\d+)?(-wal|-shm)?)");
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(file_.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (std::regex_match(name, kAsideName)) files[name] = ReadBytes(entry.path());
    }
    return files;
  }

  // Repeats the full wording, so any change to the message in the store has to be made here too.
  std::string Notice(const fs::path& keptAs) const {
    return "The save file " + file_.string() + " was damaged; it was kept as " + keptAs.string() +
           " and a fresh save was started.";
  }

  test::TempDir dir_;
  fs::path file_ = dir_.path() / "saves" / "prefs.db";
};

TEST_F(SqlitePrefsStoreTest, EveryChangeIsInTheFileBeforeTheCallReturns) {
  auto writer = Open().store;
  // The steps build on one another: new keys, an overwrite, a change of type from int to float, a
  // removal, clearing everything, and a write to the emptied store.
  const std::vector<std::function<void(PrefsStore&)>> changes = {
      [](PrefsStore& s) { s.SetInt("Coins", 12); },
      [](PrefsStore& s) { s.SetFloat("Volume", 0.5f); },
      [](PrefsStore& s) { s.SetInt("Coins", 13); },
      [](PrefsStore& s) { s.SetFloat("Coins", 1.25f); },
      [](PrefsStore& s) { s.DeleteKey("Volume"); },
      [](PrefsStore& s) { s.DeleteAll(); },
      [](PrefsStore& s) { s.SetInt("Level", 2); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    changes[i](*writer);
    // A second connection, opened while the writer is still open and has closed nothing.
    auto reader = Open();
    // The reader shares no memory with the writer, so equal entries prove that the change had
    // reached the file.
    EXPECT_FALSE(reader.notice);
    EXPECT_EQ(Describe(reader.store->Entries()), Describe(writer->Entries()));
  }
}

using SqlitePrefsStoreDeathTest = SqlitePrefsStoreTest;

TEST_F(SqlitePrefsStoreDeathTest, ValuesSurviveAKilledProcess) {
  // SIGKILL can't be caught and no destructor runs, so nothing that is written only on closing
  // would survive. The block runs in a child process; the parent then opens the file it left.
  EXPECT_EXIT(
      {
        auto store = Open().store;
        store->SetInt("Coins", 12);
        store->SetFloat("Volume", 0.75f);
        store->SetInt("Coins", 14);
        ::kill(::getpid(), SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  auto reopened = Open();
  EXPECT_FALSE(reopened.notice);
  // 0.75 is 1.5 times 2 to the power -1: exponent field 126 and the top fraction bit set, which
  // gives 0x3f400000.
  EXPECT_EQ(Describe(reopened.store->Entries()),
            (std::vector<std::string>{"Coins=int 14", "Volume=float 0x3f400000"}));
}

// Enough entries to spread over many pages, so cutting the file removes real content. The store
// closes on return, which moves the log into the database; the damage then hits the only copy of
// the data.
void FillWithManyKeys(const fs::path& file) {
  auto store = SqlitePrefsStore::Open(file).store;
  for (int i = 0; i < 2000; ++i) store->SetInt("Section " + std::to_string(i), i);
}

// The standard fixes the sequence of mt19937, so a seed always gives the same bytes and a test can
// produce them again for comparison instead of keeping a copy.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// `damage` receives a path in an existing, empty directory and must leave at least one of the
// save's files there.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path& file)> damage;
};

const DamageCase kDamageCases[] = {
    {"garbage bytes, with companions",
     [](const fs::path& file) {
       // Each file gets its own seed, so companions swapped while being moved aside would be
       // noticed.
       WriteBytes(file, RandomBytes(8192, 1));
       WriteBytes(file.string() + "-wal", RandomBytes(1000, 2));
       WriteBytes(file.string() + "-shm", RandomBytes(32768, 3));
     }},
    {"database cut in half",
     [](const fs::path& file) {
       FillWithManyKeys(file);
       // The header survives and still describes the full database, but half of the pages are
       // gone.
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"database cut inside its header",
     [](const fs::path& file) {
       FillWithManyKeys(file);
       // SQLite's header takes 100 bytes, so not even that is complete.
       fs::resize_file(file, 60);
     }},
    {"another program's database",
     [](const fs::path& file) { fs::copy_file(kFixtures / "foreign-schema.db", file); }},
    {"our table with other columns",
     [](const fs::path& file) { fs::copy_file(kFixtures / "wrong-columns.db", file); }},
    {"an entry of unknown type",
     [](const fs::path& file) { fs::copy_file(kFixtures / "bad-entry.db", file); }},
    {"our table with checks that refuse every write",
     [](const fs::path& file) { fs::copy_file(kFixtures / "refusing-checks.db", file); }},
    {"our table with a trigger that refuses every write",
     [](const fs::path& file) { fs::copy_file(kFixtures / "refusing-trigger.db", file); }},
    {"a record that claims more memory than SQLite will allocate",
     [](const fs::path& file) { fs::copy_file(kFixtures / "out-of-memory.db", file); }},
    {"a schema format SQLite cannot read",
     [](const fs::path& file) {
       FillWithManyKeys(file);
       std::string bytes = ReadBytes(file);
       // The last byte of a four-byte big-endian number starting at offset 44; the bytes before it
       // are zero, so the format becomes 9.
       bytes[47] = '\x09';  // the schema format number, 1 to 4
       WriteBytes(file, bytes);
     }},
    {"a file format that SQLite reads but will not write",
     [](const fs::path& file) {
       FillWithManyKeys(file);
       std::string bytes = ReadBytes(file);
       // Only the write version is raised. The read version in the next byte stays valid, so
       // reading works and the damage shows only when writing is considered.
       bytes[18] = '\x03';  // the write version, 1 or 2
       WriteBytes(file, bytes);
     }},
    {"a journal without its database",
     [](const fs::path& file) { WriteBytes(file.string() + "-wal", RandomBytes(4096, 4)); }},
};

TEST_F(SqlitePrefsStoreTest, ADamagedSaveIsKeptAsideByteForByteAndAFreshOneStarts) {
  for (const DamageCase& c : kDamageCases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    file_ = dir.path() / "prefs.db";
    c.damage(file_);
    // Taken before opening, because opening may move these files or add others beside them.
    const auto damaged = SaveFiles();
    ASSERT_FALSE(damaged.empty());

    auto opened = Open();
    ASSERT_TRUE(opened.keptAs);
    ASSERT_TRUE(opened.notice);
    EXPECT_EQ(*opened.notice, Notice(*opened.keptAs));
    EXPECT_TRUE(fs::exists(*opened.keptAs));
    // Looking into a database may leave an empty journal and an index beside it; those move
    // aside with it. Everything that was there before comes back unchanged.
    const auto kept = KeptFiles();
    // Companions keep their suffix, so SQLite still pairs them with the file set aside; with
    // no database left to keep, the notice names the journal.
    std::string base = opened.keptAs->filename().string();
    // Without a database, keptAs names the journal and ends in -wal. Dropping those four
    // characters gives the common base, to which the loop adds each suffix again.
    if (!damaged.contains("")) base.resize(base.size() - std::string_view("-wal").size());
    for (const auto& [suffix, bytes] : damaged) {
      SCOPED_TRACE("companion '" + suffix + "'");
      // `at` throws for a missing name, so this has to stop the test first.
      ASSERT_TRUE(kept.contains(base + suffix));
      EXPECT_TRUE(kept.at(base + suffix) == bytes)
          << kept.at(base + suffix).size() << " bytes kept of " << bytes.size();
    }

    EXPECT_TRUE(opened.store->Entries().empty());
    opened.store->SetInt("Coins", 3);
    // Closed before reopening, so the value has to come from the fresh save on the disk.
    opened.store.reset();
    auto reopened = Open();
    EXPECT_FALSE(reopened.notice);
    EXPECT_EQ(reopened.store->GetInt("Coins"), 3);
    reopened.store.reset();
    // Comparing with the earlier snapshot shows that the second opening set nothing else aside and
    // left the kept files as they were.
    EXPECT_TRUE(KeptFiles() == kept);
  }
}

TEST_F(SqlitePrefsStoreTest, ASecondDamageInTheSameSecondKeepsBothFiles) {
  fs::create_directories(file_.parent_path());
  WriteBytes(file_, RandomBytes(4096, 1));
  auto first = Open();
  // The fresh save has to be closed before its file is overwritten with the second damage.
  first.store.reset();
  WriteBytes(file_, RandomBytes(4096, 2));
  auto second = Open();

  ASSERT_TRUE(first.keptAs && second.keptAs);
  // The stamp in the name is only exact to the second, so two quick openings need the counter to
  // stay apart. If the clock moves on in between, the names differ anyway and the test still
  // holds.
  EXPECT_NE(*first.keptAs, *second.keptAs);
  EXPECT_TRUE(ReadBytes(*first.keptAs) == RandomBytes(4096, 1));
  EXPECT_TRUE(ReadBytes(*second.keptAs) == RandomBytes(4096, 2));
}

TEST_F(SqlitePrefsStoreTest, AnEmptyFileLeftByACrashIsAdoptedWithoutNotice) {
  fs::create_directories(file_.parent_path());
  // SQLite takes a file of zero bytes for a new, empty database, so there is nothing to set aside.
  WriteBytes(file_, "");
  auto opened = Open();
  EXPECT_FALSE(opened.notice);
  opened.store->SetInt("Coins", 3);
  opened.store.reset();
  EXPECT_EQ(Open().store->GetInt("Coins"), 3);
  EXPECT_TRUE(KeptFiles().empty());
}

TEST_F(SqlitePrefsStoreTest, AnUnusablePathIsToldByNameThePlayGoesOnAndNothingThereIsTouched) {
  struct Case {
    const char* name;
    fs::path file;
    std::function<void()> prepare;
  };
  // Neither path can ever hold a save: one has a plain file where its folder should be, the other
  // is itself a folder.
  const fs::path blocker = dir_.path() / "blocker";
  const fs::path folder = dir_.path() / "taken.db";
  const Case cases[] = {
      {"its folder is a file", blocker / "prefs.db", [&] { WriteBytes(blocker, "x"); }},
      {"it is a folder", folder, [&] { fs::create_directories(folder); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    auto opened = SqlitePrefsStore::Open(c.file);
    // Nothing was damaged, so there is no notice; the problem is told through saveProblem and
    // names the path.
    EXPECT_FALSE(opened.notice);
    EXPECT_THAT(opened.store->saveProblem(), HasSubstr(c.file.string()));
    // The value is served from memory, and Flush has to admit that it was not written.
    opened.store->SetInt("Coins", 1);
    EXPECT_EQ(opened.store->GetInt("Coins"), 1);
    EXPECT_FALSE(opened.store->Flush());
  }
  EXPECT_EQ(ReadBytes(blocker), "x");
  EXPECT_TRUE(fs::is_empty(folder));
  // Only the blocker and the folder may be there, so opening left no stray file or set-aside copy
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 2);
}

// Holds the write lock of a store's WAL index the way another program would. An open file
// description lock conflicts with SQLite's own locks even inside this process.
class WalWriteLock final {
 public:
  static constexpr off_t kWriteLockOffset = 120;  // bytes; fixed by SQLite's WAL-index format

  explicit WalWriteLock(const fs::path& shm) : fd_(::open(shm.c_str(), O_RDWR)) {
    // Zeroing matters: the F_OFD commands demand that l_pid is 0 and fail otherwise.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kWriteLockOffset;
    lock.l_len = 1;
    // F_OFD_SETLK doesn't wait. If the lock is taken or the file couldn't be opened, held_ stays
    // false and the test can stop.
    held_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  ~WalWriteLock() { Release(); }
  // A copy would close the same descriptor a second time.
  WalWriteLock(const WalWriteLock&) = delete;
  WalWriteLock& operator=(const WalWriteLock&) = delete;

  bool held() const { return held_; }
  void Release() {
    // Closing the descriptor gives up the lock. Resetting it to -1 makes a second call harmless,
    // which the destructor relies on after an early Release.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    held_ = false;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
};

TEST_F(SqlitePrefsStoreTest, AChangeThatCannotBeCommittedIsServedAndCommittedWithTheNext) {
  auto store = Open().store;
  // These commits also make sure that the -shm file exists, since the lock opens it without
  // creating it.
  store->SetInt("Coins", 1);
  store->SetInt("Level", 1);
  WalWriteLock lock(file_.string() + "-shm");
  ASSERT_TRUE(lock.held());

  std::vector<std::string> heard;
  const Connection listening = store->saveProblemChanged().Connect(
      [&](const std::string& problem) { heard.push_back(problem); });
  // Neither change can be committed while the lock is held, yet the problem is announced only once
  // for both.
  store->SetInt("Coins", 2);
  store->DeleteKey("Level");
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(heard, (std::vector<std::string>{"another program holds the save file " +
                                             file_.string() + " locked"}));
  EXPECT_EQ(store->GetInt("Coins"), 2);
  EXPECT_FALSE(store->HasKey("Level"));
  // In write-ahead mode the write lock doesn't keep readers out, so a second store still opens and
  // sees the last committed values.
  EXPECT_EQ(Describe(Open().store->Entries()),
            (std::vector<std::string>{"Coins=int 1", "Level=int 1"}));

  lock.Release();
  // This write carries the two waiting changes with it: the file ends up with Coins 2, without
  // Level, and with the new Volume.
  store->SetFloat("Volume", 0.5f);
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(heard.back(), "");
  EXPECT_EQ(Describe(Open().store->Entries()),
            (std::vector<std::string>{"Coins=int 2", "Volume=float 0x3f000000"}));
}

}  // namespace
}  // namespace hr
