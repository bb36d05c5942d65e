// SPDX-License-Identifier: MIT
#include "platform/storage/WalCheckpointer.h"

#include <gtest/gtest.h>

#include <string>

#include "StorageTestSupport.h"
#include "platform/storage/SqlitePrefsStore.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

// What a copy of the database file alone holds, without the log beside it.
std::optional<std::int32_t> CoinsInFileAlone(const fs::path& file, const fs::path& scratch) {
  // A log or an older copy left in the scratch folder would spoil the reading, and copy_file
  // refuses a target that already exists.
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  fs::copy_file(file, scratch / "prefs.db");
  return SqlitePrefsStore::Open(scratch / "prefs.db").store->GetInt("Coins");
}

TEST(WalCheckpointerTest, ARequestedCheckpointPutsCommittedValuesIntoTheDatabaseFile) {
  test::TempDir dir;
  const fs::path file = dir.path() / "prefs.db";
  // The store stays open to the end, because SQLite folds the log into the file when the last
  // connection closes.
  auto store = SqlitePrefsStore::Open(file).store;
  for (int coins = 1; coins <= 20; ++coins) store->SetInt("Coins", coins);
  EXPECT_EQ(CoinsInFileAlone(file, dir.path() / "before"), std::nullopt);

  WalCheckpointer checkpointer(file);
  checkpointer.Request();
  // The file is copied only after Drain returns, not straight after Request.
  checkpointer.Drain();
  EXPECT_EQ(CoinsInFileAlone(file, dir.path() / "after"), 20);
  EXPECT_EQ(store->GetInt("Coins"), 20);
}

}  // namespace
}  // namespace hr
