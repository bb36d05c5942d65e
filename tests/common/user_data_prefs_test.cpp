// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CommonTestSupport.h"
#include "common/UserDataPrefs.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"

namespace common_test {
namespace {

using enum EGameEvent;
using Tandel::Client::Game::Common::UserDataPrefs;
using Strings = std::vector<std::string>;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A fresh in-memory store per test, and an empty event table.
class UserDataPrefsTest : public EventCenterFixture {
 protected:
  // Bind returns the store that was in use, which is kept so that TearDown can put it back. Tests
  // therefore do not touch the real preferences or each other's values.
  void SetUp() override {
    EventCenterFixture::SetUp();
    previous_ = hr::Preferences::Bind(store_);
  }
  void TearDown() override {
    hr::Preferences::Bind(previous_);
    EventCenterFixture::TearDown();
  }

  // Looks into the store directly. A key that was never written gives an empty optional here,
  // while UserDataPrefs would answer with its default.
  std::optional<int> Stored(const std::string& key) const { return store_->GetInt(key); }

  std::shared_ptr<hr::MemoryPrefsStore> store_ = std::make_shared<hr::MemoryPrefsStore>();
  std::shared_ptr<hr::PrefsStore> previous_;
};

// Records what a listener of the store reads back while it is being told.
struct ReadBack {
  // Reads the value back through UserDataPrefs during the event, so the recorded text is right
  // only if the store was written before the announcement.
  void Coins() { seen.push_back("coins=" + std::to_string(UserDataPrefs::Coin())); }
  void Unlocked(int id) {
    seen.push_back("unlocked " + std::to_string(id) + "=" +
                   (UserDataPrefs::ItemIsUnlock(id) ? "yes" : "no"));
  }
  void Equipped() {
    seen.push_back("equipped=" + std::to_string(UserDataPrefs::GetNowEquipItemId()));
  }
  Strings seen;
};

class ListeningUserDataPrefsTest : public UserDataPrefsTest {
 protected:
  // The listeners are added after the base class has emptied the table. TearDown removes them
  // while `reader` still exists, so no callback outlives its owner.
  void SetUp() override {
    UserDataPrefsTest::SetUp();
    EventCenter::AddListener(eGameEvent_OnCoinChange, Callback<>(reader, &ReadBack::Coins));
    EventCenter::AddListener(eGameEvent_UnlockNewItem, Callback<int>(reader, &ReadBack::Unlocked));
    EventCenter::AddListener(eGameEvent_ChangeEquipItem, Callback<>(reader, &ReadBack::Equipped));
  }
  ReadBack reader;
};

TEST_F(UserDataPrefsTest, AFreshInstallReadsTheDefaultsAndWritesNothing) {
  EXPECT_TRUE(UserDataPrefs::IsOpenMusic());
  EXPECT_TRUE(UserDataPrefs::IsShock());
  EXPECT_TRUE(UserDataPrefs::ItemIsUnlock(1));
  EXPECT_FALSE(UserDataPrefs::ItemIsUnlock(2));
  EXPECT_FALSE(UserDataPrefs::ItemIsUnlock(201));
  EXPECT_EQ(UserDataPrefs::GetNowEquipItemId(), 1);
  EXPECT_EQ(UserDataPrefs::GetNowUnlockID(), 0);
  EXPECT_EQ(UserDataPrefs::GetNowUnlockProgress(), 0);
  EXPECT_EQ(UserDataPrefs::Key(), 0);
  EXPECT_EQ(UserDataPrefs::Coin(), 0);
  EXPECT_EQ(UserDataPrefs::GetLevelPage(), 0);
  EXPECT_EQ(UserDataPrefs::GetRealNowLevel(), 1);
  EXPECT_EQ(UserDataPrefs::GetRealNowUILevel(), 1);
  // Defaults are supplied at reading time and must not be saved.
  EXPECT_TRUE(store_->Entries().empty());
}

// Each write lands under its own key: other parts and old saves read these names.
struct KeyCase {
  const char* name;
  // Runs once on an empty store, so `stored` is the result of one write starting from the
  // defaults.
  void (*write)();
  const char* key;
  int stored;
};

// The switches default to on, so one toggle stores 0. Progress goes from 0 to 20, the page from 0
// to 1 and the level from 1 to 2. The equip row uses item 1 because it is owned from the start; a
// locked item would write nothing.
const KeyCase kKeys[] = {
    {"SetMusic", [] { UserDataPrefs::SetMusic(); }, "IsOpenMusic", 0},
    {"SetShock", [] { UserDataPrefs::SetShock(); }, "IsShock", 0},
    {"UnlockItem", [] { UserDataPrefs::UnlockItem(201); }, "Item_201", 1},
    {"UnlockItemWithoutLeadingZeros", [] { UserDataPrefs::UnlockItem(7); }, "Item_7", 1},
    {"SetNowEquipItemId", [] { UserDataPrefs::SetNowEquipItemId(1); }, "NowEquipItemId", 1},
    {"SetNowUnlockID", [] { UserDataPrefs::SetNowUnlockID(205); }, "NowUnlockID", 205},
    {"SetNowUnlockProgress", [] { UserDataPrefs::SetNowUnlockProgress(); }, "NowUnlockProgress",
     20},
    {"Key", [] { UserDataPrefs::Key(3); }, "Play_Key", 3},
    {"AddCoin", [] { UserDataPrefs::AddCoin(150); }, "Play_Coin", 150},
    {"SetLevelPage", [] { UserDataPrefs::SetLevelPage(); }, "GetLevelCount", 1},
    {"OnSetNextLevel", [] { UserDataPrefs::OnSetNextLevel(); }, "RealNowLevel", 2},
};

class UserDataPrefsKeyTest : public UserDataPrefsTest,
                             public ::testing::WithParamInterface<KeyCase> {};

TEST_P(UserDataPrefsKeyTest, WritesExactlyItsKey) {
  GetParam().write();
  const auto entries = store_->Entries();
  // Exactly one entry means the write touched no second key. It is an ASSERT because the next line
  // indexes the result.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, GetParam().key);
  EXPECT_EQ(Stored(GetParam().key), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Keys, UserDataPrefsKeyTest, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Pairs the reader and the toggle of one switch with its key, so both switches go through the same
// steps.
struct SwitchCase {
  const char* key;
  bool (*read)();
  void (*toggle)();
};

TEST_F(UserDataPrefsTest, SwitchesToggleAndAnyPositiveValueCountsAsOn) {
  const SwitchCase switches[] = {
      {"IsOpenMusic", &UserDataPrefs::IsOpenMusic, &UserDataPrefs::SetMusic},
      {"IsShock", &UserDataPrefs::IsShock, &UserDataPrefs::SetShock},
  };
  for (const SwitchCase& s : switches) {
    SCOPED_TRACE(s.key);
    s.toggle();
    EXPECT_FALSE(s.read());
    EXPECT_EQ(Stored(s.key), 0);
    s.toggle();
    EXPECT_TRUE(s.read());
    EXPECT_EQ(Stored(s.key), 1);

    // A stored 5 reads as on, and toggling it must give 0. A negative number reads as off.
    store_->SetInt(s.key, 5);
    EXPECT_TRUE(s.read());
    s.toggle();
    EXPECT_EQ(Stored(s.key), 0);
    store_->SetInt(s.key, -3);
    EXPECT_FALSE(s.read());
  }
  EXPECT_TRUE(store_->GetInt("MusicOn") == std::nullopt) << "the settings window's keys are apart";
}

// Unlocking an item that is already owned is announced again, so listeners must cope with repeated
// events for one id.
TEST_F(ListeningUserDataPrefsTest, UnlockStoresThenAnnouncesOnEveryCall) {
  UserDataPrefs::UnlockItem(2);
  UserDataPrefs::UnlockItem(2);
  EXPECT_TRUE(UserDataPrefs::ItemIsUnlock(2));
  EXPECT_FALSE(UserDataPrefs::ItemIsUnlock(3));
  EXPECT_EQ(reader.seen, (Strings{"unlocked 2=yes", "unlocked 2=yes"}));
}

// The limit is greater than zero: 0 and -1 read as locked, 2 as unlocked.
TEST_F(UserDataPrefsTest, AStoredFlagIsReadAsUnlockedOnlyWhenPositive) {
  store_->SetInt("Item_5", 0);
  store_->SetInt("Item_6", -1);
  store_->SetInt("Item_7", 2);
  store_->SetInt("Item_1", 0);
  EXPECT_FALSE(UserDataPrefs::ItemIsUnlock(5));
  EXPECT_FALSE(UserDataPrefs::ItemIsUnlock(6));
  EXPECT_TRUE(UserDataPrefs::ItemIsUnlock(7));
  EXPECT_TRUE(UserDataPrefs::ItemIsUnlock(1)) << "item 1 is owned whatever is stored";
}

TEST_F(ListeningUserDataPrefsTest, EquippingALockedItemChangesNothing) {
  UserDataPrefs::SetNowEquipItemId(101);
  EXPECT_EQ(UserDataPrefs::GetNowEquipItemId(), 1);
  // The refused id must not reach the store either, since reading the equipped item does not check
  // ownership again.
  EXPECT_FALSE(Stored("NowEquipItemId").has_value());
  EXPECT_TRUE(reader.seen.empty());
}

TEST_F(ListeningUserDataPrefsTest, EquippingAnOwnedItemStoresThenAnnouncesEvenWhenAlreadyWorn) {
  UserDataPrefs::UnlockItem(101);
  // Drops the "unlocked 101=yes" line so that the equip events are left alone in the list.
  reader.seen.clear();
  UserDataPrefs::SetNowEquipItemId(101);
  UserDataPrefs::SetNowEquipItemId(101);
  // Item 1 was never unlocked by a call, yet it can be equipped because it counts as owned.
  UserDataPrefs::SetNowEquipItemId(1);
  EXPECT_EQ(reader.seen, (Strings{"equipped=101", "equipped=101", "equipped=1"}));
}

TEST_F(ListeningUserDataPrefsTest, CoinsAddUpAnnounceAfterStoringAndMayGoNegative) {
  // Adding nothing still stores and announces, which gives the "coins=0" line. The total then runs
  // 0, 120, -380, with no floor at zero.
  UserDataPrefs::AddCoin(0);
  UserDataPrefs::AddCoin(120);
  UserDataPrefs::AddCoin(-500);
  EXPECT_EQ(UserDataPrefs::Coin(), -380);
  EXPECT_EQ(reader.seen, (Strings{"coins=0", "coins=120", "coins=-380"}));
}

TEST_F(UserDataPrefsTest, CoinsStopAtTheEndsOfTheRangeInsteadOfWrapping) {
  UserDataPrefs::AddCoin(kIntMax - 10);
  // The plain sum would pass the largest int by 90, which is undefined for signed numbers, so the
  // addition has to be limited to the range.
  UserDataPrefs::AddCoin(100);
  EXPECT_EQ(UserDataPrefs::Coin(), kIntMax);
  // Written straight to the store, because AddCoin cannot bring the total from the upper end to
  // the lower one in a single step.
  store_->SetInt("Play_Coin", kIntMin + 10);
  UserDataPrefs::AddCoin(-100);
  EXPECT_EQ(UserDataPrefs::Coin(), kIntMin);
}

TEST_F(UserDataPrefsTest, ProgressRisesInStepsOfTwentyWithoutACapAndClearsBothValues) {
  UserDataPrefs::SetNowUnlockID(203);
  std::vector<int> progress;
  // Six wins take the value past 100 to 120, so a caller has to look for 100 or more itself and
  // clear the progress afterwards.
  for (int won = 0; won < 6; ++won) {
    UserDataPrefs::SetNowUnlockProgress();
    progress.push_back(UserDataPrefs::GetNowUnlockProgress());
  }
  EXPECT_EQ(progress, (std::vector<int>{20, 40, 60, 80, 100, 120}));
  EXPECT_EQ(UserDataPrefs::GetNowUnlockID(), 203);
  UserDataPrefs::OnClearNowUnlockInfo();
  EXPECT_EQ(UserDataPrefs::GetNowUnlockID(), 0);
  EXPECT_EQ(UserDataPrefs::GetNowUnlockProgress(), 0);
}

// Nineteen wins reach level 20 and the twentieth starts page 1 at level 1. The displayed level is
// page * 20 + level, here 1 * 20 + 1 = 21.
TEST_F(UserDataPrefsTest, TwentyLevelsFromFreshTurnThePage) {
  for (int won = 0; won < 20; ++won) UserDataPrefs::OnSetNextLevel();
  EXPECT_EQ(UserDataPrefs::GetLevelPage(), 1);
  EXPECT_EQ(UserDataPrefs::GetRealNowLevel(), 1);
  EXPECT_EQ(UserDataPrefs::GetRealNowUILevel(), 21);
}

TEST_F(UserDataPrefsTest, TheUiLevelCountsOnWithoutAGapAcrossPages) {
  std::vector<int> shown{UserDataPrefs::GetRealNowUILevel()};
  // 45 wins are two full pages and five more, so the end is page 2, level 6, shown as 2 * 20 + 6 =
  // 46. The list holds 46 values, counting the starting one.
  for (int won = 0; won < 45; ++won) {
    UserDataPrefs::OnSetNextLevel();
    shown.push_back(UserDataPrefs::GetRealNowUILevel());
  }
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], static_cast<int>(i) + 1);
  EXPECT_EQ(UserDataPrefs::GetLevelPage(), 2);
  EXPECT_EQ(UserDataPrefs::GetRealNowLevel(), 6);
}

TEST_F(UserDataPrefsTest, ALevelStoredAboveTwentyKeepsCountingOnTheSamePage) {
  // The page turns from level 20 exactly. A stored 25 is already past that point and just becomes
  // 26.
  store_->SetInt("RealNowLevel", 25);
  UserDataPrefs::OnSetNextLevel();
  EXPECT_EQ(UserDataPrefs::GetRealNowLevel(), 26);
  EXPECT_EQ(UserDataPrefs::GetLevelPage(), 0);
}

TEST_F(UserDataPrefsTest, TheLevelCountersStopAtTheLastLevelSoThatTheNextStartAcceptsThem) {
  store_->SetInt("RealNowLevel", UserDataPrefs::kMaxLevel);
  UserDataPrefs::OnSetNextLevel();
  EXPECT_EQ(UserDataPrefs::GetRealNowLevel(), UserDataPrefs::kMaxLevel);
  // The highest page that the counter may reach. The next steps win level 20 while on it, where
  // turning the page would otherwise go one too far.
  const int lastPage = UserDataPrefs::kMaxLevel / UserDataPrefs::kLevelsPerPage;
  store_->SetInt("RealNowLevel", UserDataPrefs::kLevelsPerPage);
  store_->SetInt("GetLevelCount", lastPage);
  UserDataPrefs::OnSetNextLevel();
  EXPECT_EQ(UserDataPrefs::GetLevelPage(), lastPage);
  // Each stored value must lie inside its declared range. Stored is dereferenced without a check,
  // so the steps above must have written every key listed in kPrefRanges.
  for (const auto& range : UserDataPrefs::kPrefRanges)
    EXPECT_TRUE(range.Contains(*Stored(std::string(range.key)))) << range.key;
}

TEST_F(UserDataPrefsTest, EveryReadGoesToTheStore) {
  UserDataPrefs::AddCoin(10);
  // Changes the value behind the back of UserDataPrefs. A cached 10 would make the next AddCoin(1)
  // give 11 and not 100.
  store_->SetInt("Play_Coin", 99);
  // Item 7 is locked, but the getter returns it all the same: ownership is checked when equipping,
  // not when reading.
  store_->SetInt("NowEquipItemId", 7);
  EXPECT_EQ(UserDataPrefs::Coin(), 99);
  EXPECT_EQ(UserDataPrefs::GetNowEquipItemId(), 7);
  UserDataPrefs::AddCoin(1);
  EXPECT_EQ(UserDataPrefs::Coin(), 100);
}

TEST(UserDataPrefsCatalogueTest, PagesHoldDistinctIdsAndOnlyTheCommonPageHoldsTheFreeSkin) {
  std::set<int> seen;
  std::size_t total = 0;
  for (auto page : {UserDataPrefs::ITEM_DATA_IDS_COMMON, UserDataPrefs::ITEM_DATA_IDS_RARE,
                    UserDataPrefs::ITEM_DATA_IDS_LEGENDARY}) {
    // The set drops repeated ids while `total` counts every element, so the two sizes agree only
    // if no id occurs twice, within a page or across pages.
    seen.insert(page.begin(), page.end());
    total += page.size();
  }
  EXPECT_EQ(seen.size(), total);
  EXPECT_EQ(UserDataPrefs::ITEM_DATA_IDS_COMMON.front(), 1);
  // An empty page is a valid state, so code that walks the pages must not assume a first element.
  EXPECT_TRUE(UserDataPrefs::ITEM_DATA_IDS_LEGENDARY.empty());
}

}  // namespace
}  // namespace common_test
