// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "HomeFixture.h"

namespace screens_test {
namespace {

using Store = HomeTest;

// Copies the ids from index first onwards, so that a page can be compared with what the tiles
// show. The range has to lie inside the catalogue, because subspan does not check it: the last
// common page is 18 and 6, not 18 and 9.
std::vector<int> Ids(std::span<const int> catalogue, std::size_t first, std::size_t count) {
  const auto part = catalogue.subspan(first, count);
  return {part.begin(), part.end()};
}

// Start alone leaves no rarity selected, a cost of 0 and the tab sprites untouched. The first
// opening selects the common tab and fills the page.
TEST_F(Store, NothingIsComputedBeforeTheFirstOpeningWhichShowsTheFirstCommonPage) {
  CommonUIControl& h = Start();
  EXPECT_EQ(h.SelectedType(), ItemType::None);
  EXPECT_EQ(h.CostUnlockCoin(), 0);
  EXPECT_EQ(SpriteOf(h.storeImages[0]), "none");

  OpenStore();
  EXPECT_TRUE(Shown(h.storeNode));
  EXPECT_FALSE(Shown(h.startGameBtn)) << "the start button hides while the store is open";
  EXPECT_EQ(h.SelectedType(), ItemType::Common);
  EXPECT_EQ(h.Page(), 1);
  EXPECT_EQ(SpriteOf(h.storeImages[0]), "Textures/NewUI/Button4");
  EXPECT_EQ(SpriteOf(h.storeImages[1]), "none") << "a tab never selected keeps its sprite";
  EXPECT_EQ(ShownIds(), Ids(UserDataPrefs::ITEM_DATA_IDS_COMMON, 0, 9));
  EXPECT_FALSE(Shown(h.leftBtn));
  EXPECT_TRUE(Shown(h.rightBtn));

  // Moves away from the common page first, so that the reopening has a choice to keep that differs
  // from the default.
  Press(Tab(2));
  Press(h.closeStoreBtn);
  EXPECT_FALSE(Shown(h.storeNode));
  EXPECT_TRUE(Shown(h.startGameBtn));
  OpenStore();
  EXPECT_EQ(h.SelectedType(), ItemType::Rare) << "reopening keeps the page";
}

// A page reached by selecting tab type, counted from 1, and pressing the right arrow rightSteps
// times. The page number is therefore rightSteps plus 1.
struct PageCase {
  const char* what;
  int type;
  int rightSteps;
  std::vector<int> ids;
  bool left, right, purchase;
};

// The 24 common skins fill pages of 9, 9 and 6, the 12 rare ones pages of 9 and 3, and the
// legendary page is empty. An arrow shows only where there is a page to turn to, and the purchase
// buttons belong to the common pages alone.
TEST_F(Store, EachRarityPagesThroughItsOwnCatalogueNineAPage) {
  const auto common = UserDataPrefs::ITEM_DATA_IDS_COMMON;
  const auto rare = UserDataPrefs::ITEM_DATA_IDS_RARE;
  const PageCase cases[] = {
      {"common page 2", 1, 1, Ids(common, 9, 9), true, true, true},
      {"common page 3", 1, 2, Ids(common, 18, 6), true, false, true},
      {"rare page 1", 2, 0, Ids(rare, 0, 9), false, true, false},
      {"rare page 2", 2, 1, Ids(rare, 9, 3), true, false, false},
      {"legendary page", 3, 0, {}, false, false, false},
  };
  CommonUIControl& h = Start();
  OpenStore();
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int previous = c.type == 1 ? 2 : 1;  // so that this page starts afresh
    Press(Tab(previous));
    Press(Tab(c.type));
    for (int step = 0; step < c.rightSteps; ++step) Press(h.rightBtn);
    EXPECT_EQ(h.Page(), c.rightSteps + 1);
    EXPECT_EQ(ShownIds(), c.ids);
    EXPECT_EQ(Shown(h.leftBtn), c.left);
    EXPECT_EQ(Shown(h.rightBtn), c.right);
    EXPECT_EQ(Shown(h.ramdonUnlocnBtn), c.purchase);
    EXPECT_EQ(Shown(h.watchAdsAddCoinBtn), c.purchase);
    // Types count from 1 and the tab images from 0, hence the minus one. The selected tab wears
    // Button4 and the one just left goes back to Button2.
    EXPECT_EQ(SpriteOf(h.storeImages[static_cast<std::size_t>(c.type - 1)]),
              "Textures/NewUI/Button4");
    EXPECT_EQ(SpriteOf(h.storeImages[static_cast<std::size_t>(previous - 1)]),
              "Textures/NewUI/Button2");
  }
}

TEST_F(Store, PagingBackReturnsToTheFirstPageAndNeverBeforeIt) {
  CommonUIControl& h = Start();
  OpenStore();
  Press(h.rightBtn);
  Press(h.rightBtn);
  Press(h.leftBtn);
  Press(h.leftBtn);
  EXPECT_EQ(h.Page(), 1);
  EXPECT_EQ(ShownIds(), Ids(UserDataPrefs::ITEM_DATA_IDS_COMMON, 0, 9));
  EXPECT_FALSE(Shown(h.leftBtn));
  h.OnLeftBtnClick();  // the button is hidden; a call from elsewhere must not reach page 0
  EXPECT_EQ(h.Page(), 1);
  EXPECT_EQ(ShownIds().size(), 9u);
}

// Tries the values just outside 1 to 3 and a negative one. The store is first turned to page 2, so
// that a refused call which still reset the page to 1 would be noticed.
TEST_F(Store, ARarityOutsideTheThreePagesIsRefusedAndChangesNothing) {
  CommonUIControl& h = Start();
  OpenStore();
  Press(h.rightBtn);
  for (const int type : {0, 4, -1}) {
    SCOPED_TRACE(type);
    h.OnStoreTypeClick(type);
    EXPECT_EQ(h.SelectedType(), ItemType::Common);
    EXPECT_EQ(h.Page(), 2);
    EXPECT_EQ(SpriteOf(h.storeImages[0]), "Textures/NewUI/Button4");
  }
}

// For a number of owned common skins, whether a purchase is offered and the two amounts on the
// buttons. The amounts are not read when nothing is offered.
struct PriceCase {
  int owned;
  bool offered;
  const char* price;
  const char* adPays;
};

// The price is 500 times one more than the number owned: 1 gives 1000, 2 gives 1500 and 23 gives
// 12000. The advertisement pays half of it. With all 24 owned nothing is left to sell and both
// buttons disappear.
TEST_F(Store, ThePriceRisesByFiveHundredWithEveryCommonSkinOwned) {
  const PriceCase cases[] = {
      {1, true, "1000", "500"},
      {2, true, "1500", "750"},
      {23, true, "12000", "6000"},
      {24, false, "", ""},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.owned);
    // The skins of the previous case must be gone before the new ones are counted, and both steps
    // come before Start so that the screen is built on the final state.
    prefs->DeleteAll();
    OwnCommon(c.owned);
    CommonUIControl& h = Start();
    OpenStore();
    EXPECT_EQ(Shown(h.ramdonUnlocnBtn), c.offered);
    EXPECT_EQ(Shown(h.watchAdsAddCoinBtn), c.offered);
    if (c.offered) {
      EXPECT_EQ(h.ramdonUnlocnText->text, c.price);
      EXPECT_EQ(h.watchAdsAddCoinText->text, c.adPays);
      EXPECT_EQ(h.CostUnlockCoin(), std::stoi(c.price));
    }
    // Replaces the whole screen object, so that the next case does not build on the screen of this
    // one.
    engine.DestroyNow(*root);
    root = &engine.CreateSceneObject("CommonUIControl");
  }
}

// Only the default skin is owned, so the price is 1000. The coins go from 999 to 1000 and back
// while the store stays open, so the button has to follow each coin change and not just the
// opening.
TEST_F(Store, ThePurchaseButtonTakesPressesExactlyWhileTheCoinsReachThePrice) {
  UserDataPrefs::AddCoin(999);
  CommonUIControl& h = Start();
  OpenStore();
  EXPECT_FALSE(h.ramdonUnlocnBtn->interactable);
  UserDataPrefs::AddCoin(1);
  EXPECT_TRUE(h.ramdonUnlocnBtn->interactable) << "the coin change that reaches the price";
  UserDataPrefs::AddCoin(-1);
  EXPECT_FALSE(h.ramdonUnlocnBtn->interactable);
  EXPECT_FALSE(h.ramdonUnlocnBtn->Press());
  EXPECT_EQ(UserDataPrefs::Coin(), 999) << "a refused press charges nothing";
}

// The coins match the price exactly and drop to 0. With two skins owned the next price is 1500, so
// the button is refused again straight after the purchase.
TEST_F(Store, ARandomPurchaseChargesThePriceAndTurnsToThePageOfTheNewSkin) {
  UserDataPrefs::AddCoin(1000);
  CommonUIControl& h = Start();
  OpenStore();
  ASSERT_EQ(h.Page(), 1);
  // The pool is every common skin but the default one, in catalogue order: its entry 19 is
  // catalogue index 20, on page 3.
  const int drawn = UserDataPrefs::ITEM_DATA_IDS_COMMON[20];
  // Fixes the draw. The default skin is missing from the pool, so entry 19 is catalogue index 20,
  // and 20 divided by 9 is 2 whole pages before it, which puts the skin on the third.
  hr::Random::Script({19});
  Press(h.ramdonUnlocnBtn);
  EXPECT_TRUE(UserDataPrefs::ItemIsUnlock(drawn));
  EXPECT_EQ(UserDataPrefs::Coin(), 0);
  EXPECT_EQ(UserDataPrefs::GetNowEquipItemId(), 1) << "a purchase does not equip";
  EXPECT_EQ(h.Page(), 3);
  EXPECT_TRUE(Shown(h.leftBtn));
  EXPECT_FALSE(Shown(h.rightBtn));
  EXPECT_EQ(SpriteOf(TileShowing(drawn).backGround), "Textures/NewUI/Case Unlock");
  EXPECT_TRUE(Shown(TileShowing(drawn).itemImage));
  EXPECT_EQ(SpriteOf(TileShowing(drawn).itemImage), "Textures/Caps/Skin_" + std::to_string(drawn));
  EXPECT_EQ(h.ramdonUnlocnText->text, "1500") << "the new skin counts at once";
  EXPECT_FALSE(h.ramdonUnlocnBtn->interactable);
}

// Calls the handler directly, since the button is hidden once all 24 are owned. The 50000 coins
// make sure that a lack of money is not what stops the purchase.
TEST_F(Store, ARandomPurchaseWithNothingLeftToBuyChargesNothing) {
  OwnCommon(24);
  UserDataPrefs::AddCoin(50000);
  CommonUIControl& h = Start();
  OpenStore();
  h.OnRamdonUnlockBtnClick();
  EXPECT_EQ(UserDataPrefs::Coin(), 50000);
}

// With 23 skins owned the price is 12000, so the reward is 6000. The other purposes are sent
// first, while the store is open, and must leave the coins at 0. The price stays the same
// afterwards because it follows the skins owned, not the coins.
TEST_F(Store, AnAdvertisementWatchedForCoinsPaysHalfThePriceAndOtherPurposesNothing) {
  OwnCommon(23);
  CommonUIControl& h = Start();
  OpenStore();
  for (const AdsType other : {AdsType::TripleReward, AdsType::OrnamentUnlock, AdsType::GetKey,
                              AdsType::FailGame, AdsType::None})
    EventCenter::Broadcast(EGameEvent::eGameEvent_AdsWatchFinishGetReward, other);
  EXPECT_EQ(UserDataPrefs::Coin(), 0);
  EventCenter::Broadcast(EGameEvent::eGameEvent_AdsWatchFinishGetReward, AdsType::StoreGetCoin);
  EXPECT_EQ(UserDataPrefs::Coin(), 6000);
  EXPECT_EQ(h.ramdonUnlocnText->text, "12000");
}

// A locked tile and the worn one are pressed first and must send no equip event. Pressing the
// owned skin 3 sends exactly one, and the tiles of both the old and the new skin change their
// frames.
TEST_F(Store, TappingATileEquipsOnlyAnOwnedSkinThatIsNotWornYet) {
  OwnCommon(3);  // skins 1 (worn), 2 and 3
  Start();
  OpenStore();
  int equipBroadcasts = 0;
  struct Counter {
    int* count;
    void Heard() { ++*count; }
  } counter{&equipBroadcasts};
  // The callback points at a local object, so it has to be removed before the test returns. The
  // removal below names it by the same object and method.
  EventCenter::AddListener(EGameEvent::eGameEvent_ChangeEquipItem,
                           Callback<>(counter, &Counter::Heard));

  EXPECT_EQ(SpriteOf(TileShowing(1).backGround), "Textures/NewUI/CaseSelect");
  EXPECT_EQ(SpriteOf(TileShowing(2).backGround), "Textures/NewUI/Case Unlock");
  EXPECT_EQ(SpriteOf(TileShowing(4).backGround), "Textures/NewUI/CaseLock");
  EXPECT_FALSE(Shown(TileShowing(4).itemImage)) << "a locked skin hides its icon";

  Press(TileShowing(4).clickBtn);
  Press(TileShowing(1).clickBtn);
  EXPECT_EQ(equipBroadcasts, 0);
  EXPECT_EQ(UserDataPrefs::GetNowEquipItemId(), 1);

  Press(TileShowing(3).clickBtn);
  EXPECT_EQ(equipBroadcasts, 1);
  EXPECT_EQ(UserDataPrefs::GetNowEquipItemId(), 3);
  EXPECT_EQ(SpriteOf(TileShowing(3).backGround), "Textures/NewUI/CaseSelect");
  EXPECT_EQ(SpriteOf(TileShowing(1).backGround), "Textures/NewUI/Case Unlock");
  EXPECT_EQ(SpriteOf(TileShowing(2).backGround), "Textures/NewUI/Case Unlock");
  EventCenter::RemoveListener(EGameEvent::eGameEvent_ChangeEquipItem,
                              Callback<>(counter, &Counter::Heard));
}

// Skin 6 is marked as owned directly in the store, which sends no event, and then skin 7 is
// unlocked. If tile 6 redrew on the event for another skin it would now look unlocked; its locked
// frame shows that a tile reacts to its own id only.
TEST_F(Store, AnUnlockRedrawsOnlyTheTileShowingThatSkin) {
  CommonUIControl& h = Start();
  OpenStore();
  OrnamentUIItem& tile = TileShowing(5);
  OrnamentUIItem& neighbour = TileShowing(6);
  UserDataPrefs::UnlockItem(5);
  EXPECT_EQ(SpriteOf(tile.backGround), "Textures/NewUI/Case Unlock");
  EXPECT_TRUE(Shown(tile.itemImage));
  prefs->SetInt("Item_6", 1);  // stored behind the tiles' back: nobody was told
  UserDataPrefs::UnlockItem(7);
  EXPECT_EQ(SpriteOf(neighbour.backGround), "Textures/NewUI/CaseLock");
  EXPECT_EQ(h.SelectedType(), ItemType::Common);
}

// The tile of skin 2 goes away while the others are still listening. The next unlock must pass
// over it and reach tile 3, and 8 of the 9 tiles remain.
TEST_F(Store, ADestroyedTileLeavesTheOthersListening) {
  Start();
  OpenStore();
  engine.DestroyNow(TileShowing(2).sceneObject());
  UserDataPrefs::UnlockItem(3);
  EXPECT_EQ(SpriteOf(TileShowing(3).backGround), "Textures/NewUI/Case Unlock");
  EXPECT_EQ(ShownIds().size(), 8u);
}

}  // namespace
}  // namespace screens_test
