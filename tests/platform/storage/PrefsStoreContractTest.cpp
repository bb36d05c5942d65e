// SPDX-License-Identifier: MIT
// What every preferences store promises, checked on each backend; the SQLite ones are also
// checked after closing and opening the file again.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/SqlitePrefsStore.h"

namespace hr {
namespace {

namespace fs = std::filesystem;
using test::Describe;

// One row of the parameter list that runs every contract test once per backend. The fixture calls
// `open` with a null `previous` for the first store and with its current store on each Reopen, so
// a single function covers both. `name` ends up in the test name, where GoogleTest accepts only
// letters, digits and underscores.
struct Backend {
  const char* name;
  // Opens the store kept in `file`, dropping `previous` first. The memory store keeps
  // nothing on disk, so "reopening" it hands back the same store.
  std::function<std::shared_ptr<PrefsStore>(const fs::path& file,
                                            std::shared_ptr<PrefsStore> previous)>
      open;
};

// The path is ignored. Only the first call, with no previous store, creates one; later calls
// return the same object with its entries.
std::shared_ptr<PrefsStore> OpenMemory(const fs::path&, std::shared_ptr<PrefsStore> previous) {
  return previous ? previous : std::make_shared<MemoryPrefsStore>();
}

// Durability is a template argument so that each instantiation is a plain function with the
// signature Backend::open expects.
template <SqlitePrefsStore::Durability durability>
std::shared_ptr<PrefsStore> OpenSqlite(const fs::path& file, std::shared_ptr<PrefsStore> previous) {
  // Closes the old store before the file is opened again. That works only if the caller handed
  // over the last reference, as Reopen does by moving.
  previous.reset();
  auto opened = SqlitePrefsStore::Open(file, durability);
  // A notice here would mean that a file the store wrote itself was taken for damaged. The message
  // is evaluated only on failure, when the notice does hold a value.
  EXPECT_FALSE(opened.notice) << *opened.notice;
  // A member of a local object is not moved implicitly on return, so the move is spelled out.
  return std::move(opened.store);
}

// The members build on each other in declaration order: directory, path, store. They are destroyed
// in reverse, so the store is released before its directory.
class PrefsStoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  PrefsStore& store() { return *store_; }
  // Moving store_ out leaves `open` with the only reference. A reference obtained from store()
  // before this call must not be used after it, since the SQLite backends destroy the old object.
  void Reopen() { store_ = GetParam().open(file_, std::move(store_)); }

  test::TempDir dir_;
  fs::path file_ = dir_.path() / "prefs.db";
  std::shared_ptr<PrefsStore> store_ = GetParam().open(file_, nullptr);
};

// isFloat decides which of the two values counts; the helpers below set the other to zero.
struct Write {
  bool isFloat;
  std::int32_t intValue;
  float floatValue;
};
constexpr Write Int(std::int32_t value) {
  return {false, value, 0.0f};
}
constexpr Write Float(float value) {
  return {true, 0, value};
}

// The key doubles as the label in failure output. The writes are applied in order, and at most one
// of the expected values is set, because a key has one type at a time.
struct TypingCase {
  const char* key;
  std::vector<Write> writes;
  std::optional<std::int32_t> expectedInt;
  std::optional<float> expectedFloat;
};

// Built once and shared by the writing test and ExpectTyping, so what is written and what is
// expected can't drift apart.
const std::vector<TypingCase>& TypingCases() {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  static const std::vector<TypingCase> cases = {
      {"never written", {}, std::nullopt, std::nullopt},
      {"int", {Int(42)}, 42, std::nullopt},
      {"int zero is not missing", {Int(0)}, 0, std::nullopt},
      {"float", {Float(0.25f)}, std::nullopt, 0.25f},
      {"float zero is no int", {Float(0.0f)}, std::nullopt, 0.0f},
      {"int overwritten by int", {Int(1), Int(-2)}, -2, std::nullopt},
      {"int overwritten by float", {Int(7), Float(1.5f)}, std::nullopt, 1.5f},
      {"float overwritten by int", {Float(1.5f), Int(7)}, 7, std::nullopt},
      {"float overwritten by float", {Float(1.5f), Float(-3.0f)}, std::nullopt, -3.0f},
      {"lowest int", {Int(kMin)}, kMin, std::nullopt},
      {"highest int", {Int(kMax)}, kMax, std::nullopt},
  };
  return cases;
}

// Every key is read as both types, so a stored int 0 that also answered as float 0 would fail.
void ExpectTyping(const PrefsStore& store) {
  for (const auto& c : TypingCases()) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store.GetInt(c.key), c.expectedInt);
    EXPECT_EQ(store.GetFloat(c.key), c.expectedFloat);
    // The optionals are tested for presence, not value: an expected 0 still means that the key
    // exists.
    EXPECT_EQ(store.HasKey(c.key), c.expectedInt || c.expectedFloat);
  }
}

TEST_P(PrefsStoreContract, IntsAndFloatsAreKeptApartByTypeAndTheLastWriteWins) {
  for (const auto& c : TypingCases()) {
    for (const Write& write : c.writes) {
      if (write.isFloat) {
        store().SetFloat(c.key, write.floatValue);
      } else {
        store().SetInt(c.key, write.intValue);
      }
    }
  }
  // The first check sees the store that took the writes, the second what a newly opened one reads
  // back.
  ExpectTyping(store());
  Reopen();
  ExpectTyping(store());
}

// Bits are compared instead of values, because a NaN never equals itself and -0 equals 0, so a
// lost payload or sign would go unnoticed.
TEST_P(PrefsStoreContract, FloatsComeBackWithTheSameBits) {
  const std::vector<std::uint32_t> patterns = {
      0x3dcccccd,  // 0.1f, which no short decimal spells exactly
      0x80000000,  // -0
      0x00000001,  // the smallest subnormal
      0x7f7fffff,  // the largest finite float
      0x7f800000,  // +infinity
      0xff800000,  // -infinity
      0x7fc00001,  // a quiet NaN with a payload
      0xffc00000,  // a negative NaN
  };
  for (std::uint32_t bits : patterns) {
    store().SetFloat("bits " + std::to_string(bits), std::bit_cast<float>(bits));
  }
  // The first pass reads from the store that was written, the second after reopening it.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t bits : patterns) {
      SCOPED_TRACE(bits);
      const auto value = store().GetFloat("bits " + std::to_string(bits));
      // Stops the test here, since the next line dereferences the optional.
      ASSERT_TRUE(value);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(*value), bits);
    }
    Reopen();
  }
}

// Keys are written out of order. By unsigned bytes, B (0x42) comes before a (0x61), a before its
// extension aa, and 0xc3 last; comparing signed chars would put 0xc3 ahead of the letters.
TEST_P(PrefsStoreContract, EntriesAreSortedByKeyBytes) {
  store().SetInt("b", 2);
  store().SetFloat("a", 0.5f);
  store().SetInt("\xc3\xa4", 4);  // a non-ASCII key sorts after every ASCII one
  store().SetInt("B", 3);
  store().SetInt("aa", 1);
  store().SetInt("", 0);
  const std::vector<std::string> expected = {"=int 0",   "B=int 3", "a=float 0x3f000000",
                                             "aa=int 1", "b=int 2", "\xc3\xa4=int 4"};
  EXPECT_EQ(Describe(store().Entries()), expected);
  Reopen();
  EXPECT_EQ(Describe(store().Entries()), expected);
}

TEST_P(PrefsStoreContract, DeleteKeyRemovesOneKeyAndDeleteAllEveryKey) {
  store().SetInt("Coins", 12);
  store().SetFloat("Volume", 0.5f);
  store().SetInt("Level", 3);
  store().DeleteKey("Volume");
  // Deleting a key that isn't there has to leave the others alone.
  store().DeleteKey("never written");
  Reopen();
  EXPECT_EQ(Describe(store().Entries()), (std::vector<std::string>{"Coins=int 12", "Level=int 3"}));
  EXPECT_FALSE(store().HasKey("Volume"));

  store().DeleteAll();
  EXPECT_TRUE(store().Entries().empty());
  Reopen();
  EXPECT_TRUE(store().Entries().empty());

  // A store emptied by DeleteAll must still take and keep new values.
  store().SetInt("Coins", 1);
  Reopen();
  EXPECT_EQ(store().GetInt("Coins"), 1);
}

TEST_P(PrefsStoreContract, KeysAreTakenLiterallyWhateverTheyContain) {
  // The fourth key is built with its length, 6 + 1 + 5 = 12 bytes. Without it the string would
  // stop at the zero byte and equal the last key.
  const std::vector<std::string> keys = {
      "'); DROP TABLE prefs; --",
      "Robert\"; DELETE FROM prefs WHERE 1 = 1; --",
      "100%_*?",
      std::string("before\0after", 12),
      "before",
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    store().SetInt(keys[i], static_cast<std::int32_t>(i));
  }
  Reopen();
  // Five entries show that no key was cut short and merged with another, and that none of the SQL
  // text was run.
  ASSERT_EQ(store().Entries().size(), keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(store().GetInt(keys[i]), static_cast<std::int32_t>(i));
  }
}

// The name generator replaces GoogleTest's default index, so a failing test ends in the backend's
// name, such as /SqliteFullSync.
INSTANTIATE_TEST_SUITE_P(
    Backends, PrefsStoreContract,
    ::testing::Values(Backend{"Memory", OpenMemory},
                      Backend{"Sqlite", OpenSqlite<SqlitePrefsStore::Durability::ProcessCrash>},
                      Backend{"SqliteFullSync",
                              OpenSqlite<SqlitePrefsStore::Durability::PowerCut>}),
    [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hr
