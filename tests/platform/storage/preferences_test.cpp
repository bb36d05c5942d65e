// SPDX-License-Identifier: MIT
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/storage/MemoryPrefsStore.h"
#include "support/TroubledPrefsStore.h"

namespace hr {
namespace {

// Each test gets a store of its own, and the store bound before it comes back afterwards.
class PreferencesTest : public ::testing::Test {
 protected:
  // Bind hands back the store it replaces. It is kept here so that TearDown can put it back,
  // because the facade is shared by the whole process and a test's store would otherwise leak into
  // the next test.
  void SetUp() override { previous_ = Preferences::Bind(store_); }
  void TearDown() override { Preferences::Bind(previous_); }

  std::shared_ptr<MemoryPrefsStore> store_ = std::make_shared<MemoryPrefsStore>();
  std::shared_ptr<PrefsStore> previous_;
};

TEST_F(PreferencesTest, ReadsGiveTheDefaultUnlessTheKeyHoldsThatType) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> storedInt;
    std::optional<float> storedFloat;
    std::int32_t expectedInt;
    float expectedFloat;
  };
  const Case cases[] = {
      {"missing", std::nullopt, std::nullopt, 9, 9.5f}, {"int", 3, std::nullopt, 3, 9.5f},
      {"int zero", 0, std::nullopt, 0, 9.5f},           {"float", std::nullopt, 0.25f, 9, 0.25f},
      {"float zero", std::nullopt, 0.0f, 9, 0.0f},
  };
  // The row name doubles as the key. All rows are written before any is read, so each read happens
  // with the other keys present.
  for (const Case& c : cases) {
    if (c.storedInt) Preferences::SetInt(c.name, *c.storedInt);
    if (c.storedFloat) Preferences::SetFloat(c.name, *c.storedFloat);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The defaults differ from every stored value, so a stored zero can't be mistaken for an
    // absent key. Types aren't converted either: the key "int" holds 3, yet reading it as a float
    // gives 9.5.
    EXPECT_EQ(Preferences::GetInt(c.name, 9), c.expectedInt);
    EXPECT_EQ(Preferences::GetFloat(c.name, 9.5f), c.expectedFloat);
  }
  EXPECT_EQ(Preferences::GetInt("missing"), 0);
  EXPECT_EQ(Preferences::GetFloat("missing"), 0.0f);
}

TEST_F(PreferencesTest, CallsGoToTheBoundStoreUntilAnotherIsBound) {
  Preferences::SetInt("Coins", 12);
  EXPECT_EQ(store_->GetInt("Coins"), 12);

  auto other = std::make_shared<MemoryPrefsStore>();
  // Bind returns the outgoing store, and from here on reads and writes reach the new one, so
  // "Coins" is gone from view though store_ still holds 12.
  EXPECT_EQ(Preferences::Bind(other), store_);
  EXPECT_FALSE(Preferences::HasKey("Coins"));
  Preferences::SetFloat("Volume", 0.5f);
  EXPECT_FALSE(store_->HasKey("Volume"));
  EXPECT_EQ(other->GetFloat("Volume"), 0.5f);

  Preferences::DeleteKey("Volume");
  EXPECT_FALSE(other->HasKey("Volume"));
  // Binding store_ again has to come first: DeleteAll acts on the bound store, and it is store_
  // that still holds "Coins".
  Preferences::Bind(store_);
  Preferences::DeleteAll();
  EXPECT_TRUE(store_->Entries().empty());
}

TEST_F(PreferencesTest, UnbindingLeavesAWorkingInMemoryStore) {
  Preferences::SetInt("Coins", 12);
  EXPECT_EQ(Preferences::Bind(nullptr), store_);
  // The facade gives out a reference, so the cast is made on its address, which yields null for a
  // store of another kind instead of throwing.
  EXPECT_NE(dynamic_cast<MemoryPrefsStore*>(&Preferences::Store()), nullptr);
  EXPECT_FALSE(Preferences::HasKey("Coins"));
  Preferences::SetInt("Coins", 3);
  EXPECT_EQ(Preferences::GetInt("Coins", 0), 3);
}

using test::TroubledPrefsStore;

TEST_F(PreferencesTest, TheSaveNoticeFollowsTheBoundStoreOnly) {
  auto troubled = std::make_shared<TroubledPrefsStore>();
  std::vector<std::string> heard;
  const Connection listening = Preferences::SaveNoticeChanged().Connect(
      [&](const std::string& notice) { heard.push_back(notice); });
  // Reported while another store is bound, this leaves the facade's notice empty, but the store
  // keeps it and it shows up on binding.
  troubled->ReportSaveProblem("the disk is full");
  EXPECT_EQ(Preferences::SaveNotice(), "");

  Preferences::Bind(troubled);
  EXPECT_EQ(Preferences::SaveNotice(), "Progress can't be saved: the disk is full");
  troubled->ReportSaveProblem("");
  troubled->ReportSaveProblem("the save file is read-only");
  Preferences::Bind(store_);
  troubled->ReportSaveProblem("no longer bound");
  // Four changes are heard: binding the troubled store, its report being cleared, its second
  // report, and the return to store_. The report made after that adds nothing.
  EXPECT_EQ(heard,
            (std::vector<std::string>{"Progress can't be saved: the disk is full", "",
                                      "Progress can't be saved: the save file is read-only", ""}));
}

// The facade is global: only a fresh process shows what serves before anything was bound.
TEST(PreferencesDeathTest, AnInMemoryStoreServesBeforeAnyIsBound) {
  // In this style the child starts the test binary afresh instead of forking the current state, so
  // no store bound by an earlier test is carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs in the child process, so its verdict has to travel back as the exit code.
  EXPECT_EXIT(
      {
        Preferences::SetInt("Coins", 12);
        const bool served = Preferences::GetInt("Coins", 0) == 12 &&
                            Preferences::GetFloat("Coins", 1.5f) == 1.5f &&
                            dynamic_cast<MemoryPrefsStore*>(&Preferences::Store()) != nullptr;
        std::exit(served ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hr
