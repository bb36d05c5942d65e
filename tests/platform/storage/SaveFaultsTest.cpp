// SPDX-License-Identifier: MIT
// The save file on a disk that refuses to write: the store must play on from what it read, say
// at once that progress is not reaching the disk, and write everything once it can again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "platform/storage/PrefRange.h"
#include "platform/storage/SaveFileReader.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "support/FileFaults.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::ReadBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// 262144 bytes, the size of the small disk mounted over the save folder by the tests that fill it.
constexpr std::size_t kTinyDiskBytes = 256 * 1024;

// The fixture members serve the tests that use one save; the fault table and the range cases point
// the paths at a new directory for each case. listening_ comes last, so it is destroyed before
// heard_, which its callback writes to.
class SaveFaultsTest : public ::testing::Test {
 protected:
  // The store is local and closes on return, so the file is complete before a fault is put in
  // place or its bytes are compared.
  void WriteSave(const std::vector<std::pair<std::string, std::int32_t>>& values) {
    auto store = SqlitePrefsStore::Open(file_).store;
    for (const auto& [key, value] : values) store->SetInt(key, value);
  }
  // The problems the store reports from now on.
  void Listen(SqlitePrefsStore& store) {
    // Clearing first and connecting afterwards means a problem already found while opening is not
    // in heard_; only later changes are.
    heard_.clear();
    listening_ = store.saveProblemChanged().Connect(
        [this](const std::string& problem) { heard_.push_back(problem); });
  }

  test::TempDir dir_;
  fs::path folder_ = dir_.path() / "saves";
  fs::path file_ = folder_ / "prefs.db";
  test::FileFaults faults_;  // after the folder, so that it is unmounted before it is removed
  std::vector<std::string> heard_;
  Connection listening_;
};

// The test runs the steps in a fixed order: prepare, write the save, inflict, open and play,
// repair. The store stays open across the repair and has to notice it by itself.
struct Fault {
  const char* name;
  const char* problem;  // what the player is told, in part
  // Sets up the empty save folder before the save is written; false to skip.
  std::function<bool(test::FileFaults&, const fs::path& folder)> prepare;
  // Puts the fault in place on the written save; false to skip.
  std::function<bool(test::FileFaults&, const fs::path& folder, const fs::path& file)> inflict;
  std::function<void(test::FileFaults&, const fs::path& folder)> repair;
};

const Fault kFaults[] = {
    {"a read-only file in a writable folder", "is read-only",
     [](test::FileFaults&, const fs::path&) { return true; },
     [](test::FileFaults& faults, const fs::path&, const fs::path& file) {
       // The save can still be read, so its values have to be served although nothing can be
       // written back.
       return faults.MakeReadOnly(file);
     },
     [](test::FileFaults& faults, const fs::path&) { faults.Restore(); }},
    {"a read-only folder", "cannot be written",
     [](test::FileFaults&, const fs::path&) { return true; },
     [](test::FileFaults& faults, const fs::path& folder, const fs::path&) {
       // In a read-only folder SQLite can't create the journal files it needs beside the database.
       return faults.MakeReadOnly(folder);
     },
     [](test::FileFaults& faults, const fs::path&) { faults.Restore(); }},
    {"a full disk", "the disk is full",
     [](test::FileFaults& faults, const fs::path& folder) {
       // Mounted before the save is written, because mounting over the folder later would hide the
       // save.
       return faults.MountTinyDisk(folder, kTinyDiskBytes);
     },
     [](test::FileFaults&, const fs::path& folder, const fs::path&) {
       // The repair deletes the file by the name "filler". fs::remove doesn't complain about a
       // missing file, so a different name in FillDisk would leave the disk full.
       test::FileFaults::FillDisk(folder);
       return true;
     },
     [](test::FileFaults&, const fs::path& folder) { fs::remove(folder / "filler"); }},
};

TEST_F(SaveFaultsTest, AReadableSaveThatCannotBeWrittenIsPlayedOnAndWrittenOnceItCan) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    // Declared before the faults of this round, so the faults are undone first and the directory
    // goes last.
    test::TempDir dir;
    folder_ = dir.path() / "saves";
    file_ = folder_ / "prefs.db";
    fs::create_directories(folder_);
    test::FileFaults faults;
    // GTEST_SKIP leaves the whole test, so a fault that can't be set up here also skips those
    // after it in the table.
    if (!fault.prepare(faults, folder_)) GTEST_SKIP() << faults.skipReason();
    WriteSave({{"Level", 7}, {"Coins", 3}});
    const std::string before = ReadBytes(file_);
    if (!fault.inflict(faults, folder_, file_)) GTEST_SKIP() << faults.skipReason();

    auto opened = SqlitePrefsStore::Open(file_);
    // The notice is kept for damage; a save that can't be written is reported through saveProblem
    // instead.
    EXPECT_FALSE(opened.notice) << "not damaged, only not writable";
    SqlitePrefsStore& store = *opened.store;
    EXPECT_EQ(Describe(store.Entries()), (std::vector<std::string>{"Coins=int 3", "Level=int 7"}));
    EXPECT_THAT(store.saveProblem(), HasSubstr(fault.problem));
    EXPECT_THAT(store.saveProblem(), HasSubstr(folder_.string()));
    Listen(store);
    store.SetInt("Level", 8);
    store.SetInt("Level", 9);
    EXPECT_EQ(store.GetInt("Level"), 9);
    // Both changes to Level are still waiting, so Flush can't report success.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(heard_.empty()) << "told once, not for every change";
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure output.
    EXPECT_TRUE(ReadBytes(file_) == before);

    fault.repair(faults, folder_);
    // One successful write is enough to end the problem, and it takes the waiting Level 9 to the
    // disk along with Coins 4.
    store.SetInt("Coins", 4);
    EXPECT_THAT(heard_, ElementsAre(""));
    EXPECT_TRUE(store.Flush());
    // The store is closed first, so the next one can learn the values only from the file.
    opened.store.reset();
    EXPECT_EQ(Describe(SqlitePrefsStore::Open(file_).store->Entries()),
              (std::vector<std::string>{"Coins=int 4", "Level=int 9"}));
  }
}

TEST_F(SaveFaultsTest, ADiskThatFillsUpDuringPlayIsToldAtOnceAndLosesNothingOnceFreed) {
  fs::create_directories(folder_);
  // Mounted before the store opens, so that its files are created on the small disk.
  if (!faults_.MountTinyDisk(folder_, kTinyDiskBytes)) GTEST_SKIP() << faults_.skipReason();
  auto store = SqlitePrefsStore::Open(file_).store;
  store->SetInt("Level", 1);
  Listen(*store);
  const fs::path filler = test::FileFaults::FillDisk(folder_);

  // Each commit adds a page to the write-ahead log, which soon needs room the disk lacks.
  int coins = 0;
  while (coins < 1000 && store->saveProblem().empty()) store->SetInt("Coins", ++coins);
  ASSERT_THAT(heard_, ElementsAre(HasSubstr("the disk is full")));
  // Five more changes on the full disk must be served from memory without a second message.
  for (int i = 0; i < 5; ++i) store->SetInt("Coins", ++coins);
  EXPECT_EQ(heard_.size(), 1u);
  EXPECT_EQ(store->GetInt("Coins"), coins);

  fs::remove(filler);
  // A write to another key must also bring the last Coins value to the disk, as the reopened file
  // shows below.
  store->SetInt("Level", 2);
  EXPECT_EQ(heard_.back(), "");
  store.reset();
  EXPECT_EQ(Describe(SqlitePrefsStore::Open(file_).store->Entries()),
            (std::vector<std::string>{"Coins=int " + std::to_string(coins), "Level=int 2"}));
}

TEST_F(SaveFaultsTest, AValueOutsideItsRangeIsDamageTheRestOfTheSaveIsKept) {
  // Both limits belong to the range: 1 and 1000 are accepted for Level, 0 and 1001 are not.
  constexpr PrefRange kRanges[] = {{"Level", 1, 1000}, {"Progress", -100, 20000}};
  struct Case {
    const char* key;
    PrefsStore::Value value;
    const char* shown;  // in the notice; null when the value is in range
  };
  // The type counts as well as the value: 3.0f lies between 1 and 1000 but is refused because it
  // is stored as a float.
  const Case cases[] = {
      {"Level", 1, nullptr},
      {"Level", 1000, nullptr},
      {"Level", 0, "Level 0, not 1 to 1000"},
      {"Level", -5, "Level -5, not 1 to 1000"},
      {"Level", 1001, "Level 1001, not 1 to 1000"},
      {"Level", 2147483647, "Level 2147483647, not 1 to 1000"},
      {"Level", 3.0f, "Level 3, not a whole number"},
      {"Progress", -100, nullptr},
      {"Progress", -101, "Progress -101, not -100 to 20000"},
      {"Progress", std::numeric_limits<std::int32_t>::min(), "Progress -2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.shown ? c.shown : " in range"));
    test::TempDir dir;
    file_ = dir.path() / "prefs.db";
    {
      // Opened without ranges, so the store accepts the bad value. The block closes it before the
      // bytes are read.
      auto store = SqlitePrefsStore::Open(file_).store;
      store->SetInt("Coins", 3);
      // The alternative held by the variant picks the setter, and with it the type stored in the
      // file.
      if (const auto* i = std::get_if<std::int32_t>(&c.value))
        store->SetInt(c.key, *i);
      else
        store->SetFloat(c.key, std::get<float>(c.value));
    }
    const std::string original = ReadBytes(file_);

    auto opened =
        SqlitePrefsStore::Open(file_, SqlitePrefsStore::Durability::ProcessCrash, kRanges);
    EXPECT_EQ(opened.store->GetInt("Coins"), 3);
    if (!c.shown) {
      EXPECT_FALSE(opened.notice);
      EXPECT_TRUE(opened.store->HasKey(c.key));
      continue;
    }
    // Both are dereferenced below, so a missing one ends the test here.
    ASSERT_TRUE(opened.notice && opened.keptAs);
    EXPECT_THAT(*opened.notice, HasSubstr(c.shown));
    EXPECT_THAT(*opened.notice, HasSubstr(opened.keptAs->string()));
    // The bad entry is dropped from the new save, not clamped into range.
    EXPECT_FALSE(opened.store->HasKey(c.key));
    EXPECT_TRUE(ReadBytes(*opened.keptAs) == original);
    // The file set aside still holds both entries, Coins and the refused one.
    EXPECT_EQ(SaveFileReader::Read(*opened.keptAs).entries.size(), 2u);
    opened.store.reset();
    auto reopened =
        SqlitePrefsStore::Open(file_, SqlitePrefsStore::Durability::ProcessCrash, kRanges);
    // The new save passes the same ranges, so one bad value isn't reported again at every start.
    EXPECT_FALSE(reopened.notice);
    EXPECT_EQ(Describe(reopened.store->Entries()), (std::vector<std::string>{"Coins=int 3"}));
  }
}

}  // namespace
}  // namespace hr
