// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>

#include "ResultScreensFixture.h"

namespace screens_test {
namespace {

using Prefs = Tandel::Client::Game::Common::UserDataPrefs;

TEST_F(ResultScreensTest, TheWinScreenShowsTheRatesAmountsAndKeysOfTheResult) {
  // The rate appears only in the two rate labels, as itself and times three. The coin amounts
  // ignore it: 100 coins at rate 3 still show 100 and 300. Fewer than three keys light their
  // icons, but ResultKey gives 0.
  const struct {
    int rate, coins, keys;
    const char *rateText, *adsRateText, *plain, *tripled;
    int lit, keptKeys;
  } rows[] = {
      {1, 7, 0, "X1", "X3", "7", "21", 0, 0},       // a normal win
      {3, 100, 3, "X3", "X9", "100", "300", 3, 3},  // the developer's win
      {1, 12, 2, "X1", "X3", "12", "36", 2, 0},     // two keys: shown, then forfeited
      {1, 0, 5, "X1", "X3", "0", "0", 3, 5},        // more keys than icons
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    // No frame runs in this loop, so the labels must be filled by the call itself, before the win
    // screen appears.
    results->OnShowGameResult(row.rate, row.coins, row.keys);
    EXPECT_EQ(results->rateText->text, row.rateText);
    EXPECT_EQ(results->rateRedoubleText->text, row.adsRateText);
    EXPECT_EQ(results->nomalCountText->text, row.plain);
    EXPECT_EQ(results->adsGetCountText->text, row.tripled);
    EXPECT_EQ(LitKeys(results->resultImages), row.lit);
    EXPECT_EQ(results->ResultKey(), row.keptKeys);
    EXPECT_EQ(results->ResultCoin(), row.coins);
  }
}

TEST_F(ResultScreensTest, TheWinScreenShowsAfterItsDelayAndEveryWinAdvancesThePagedLevel) {
  results->OnShowGameResult(1, 5, 0);
  // Stops three frames short of the delay. The 0.1 s that follows ends three frames past it, so
  // the two checks bracket the moment the screen shows.
  Seconds(InGameUIController::kShowWinDelay - 0.05f);
  EXPECT_FALSE(Shown(results->winNode));
  Seconds(0.1f);
  EXPECT_TRUE(Shown(results->winNode));
  EXPECT_EQ(Prefs::GetRealNowLevel(), 2);
}

TEST_F(ResultScreensTest, KeysDecideWhetherTheChestRoomFollowsTheReward) {
  const struct {
    int keys;
    bool chestRoom;
  } rows[] = {{0, false}, {2, false}, {3, true}, {5, true}};
  // The border lies between two and three keys, and five shows that all of the keys are handed
  // over, not just three.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys);
    // Each round starts with no unlock progress, so the unlock screen cannot come between the
    // reward and the chest room.
    Prefs::OnClearNowUnlockInfo();
    // Coins add up over the rounds, so the payment is checked as a difference.
    const int before = Prefs::Coin();
    Win(1, 10, row.keys);
    results->nomalGetBtn->Press();
    EXPECT_EQ(Prefs::Coin(), before + 10);
    EXPECT_FALSE(Shown(results->winNode));
    EXPECT_EQ(Shown(results->openBoxNode), row.chestRoom);
    if (row.chestRoom) {
      EXPECT_EQ(chest->nowKeyCount, row.keys);
      EXPECT_EQ(results->ResultKey(), 0) << "the keys went to the room";
      // The room has to be left before the next level can start. Without a room, taking the reward
      // already starts that step.
      chest->BackGame();
    }
    Leave();
    EXPECT_TRUE(NextLevelStarted());
    EXPECT_FALSE(Shown(results->openBoxNode));
  }
}

TEST_F(ResultScreensTest, TheTripledRewardPaysThreeTimesTheCoinsWhateverTheRate) {
  // With 40 coins at rate 5 the payment must be 40 x 3 = 120. Using the rate as well would give
  // 600.
  Win(5, 40, 0);
  results->adsGetBtn->Press();
  EXPECT_TRUE(Shown(results->winNode)) << "nothing happens until the ad has paid";
  EXPECT_EQ(Prefs::Coin(), 0);
  // The win screen hears these events too and has to ignore them, staying open with nothing paid.
  Reward(AdsType::StoreGetCoin);  // another screen's purpose
  Reward(AdsType::GetKey);
  EXPECT_EQ(Prefs::Coin(), 0);
  EXPECT_TRUE(Shown(results->winNode));
  Reward(AdsType::TripleReward);
  EXPECT_EQ(Prefs::Coin(), 120);
  EXPECT_FALSE(Shown(results->winNode));
  Leave();
  EXPECT_TRUE(NextLevelStarted());
}

TEST_F(ResultScreensTest, AFirstWinDrawsARareTargetAndTheFifthWinLeadsToTheUnlockScreen) {
  const int ids = static_cast<int>(Prefs::ITEM_DATA_IDS_RARE.size());
  // The draw is an index into the rare list, so the last index gives the last skin, number 212.
  hr::Random::Script({ids - 1});  // the last rare skin of the pool
  for (int win = 1; win <= 5; ++win) {
    SCOPED_TRACE(win);
    Win(1, 1, 0);
    // The target is drawn on the first win and then kept. The later wins only add 20 to its
    // progress, reaching 100 on the fifth.
    EXPECT_EQ(Prefs::GetNowUnlockID(), Prefs::ITEM_DATA_IDS_RARE.back());
    EXPECT_EQ(results->fillText->text, std::to_string(20 * win) + "%");
    EXPECT_FLOAT_EQ(results->fillRewardImage->fillAmount(), 0.2f * static_cast<float>(win));
    EXPECT_EQ(results->bgRewardImage->sprite->path, "Textures/Caps/Skin_212");
    EXPECT_EQ(results->IsUnlockNew(), win == 5);
    results->nomalGetBtn->Press();
    EXPECT_EQ(Shown(results->unlockNewItemNode), win == 5);
    // After the fifth win the unlock screen stands between the reward and the next level, so there
    // is nothing to wait for yet.
    if (win < 5) Leave();
  }
  EXPECT_EQ(results->unlockImage->sprite->path, "Textures/Caps/Skin_212");
  // Given up, the skin stays locked and the next win draws anew: here the first of the pool.
  Seconds(InGameUIController::kLateButtonDelay + 0.05f);
  results->loseUnlockBtn->Press();
  EXPECT_FALSE(Prefs::ItemIsUnlock(212));
  EXPECT_EQ(Prefs::GetNowUnlockID(), 0);
  EXPECT_EQ(Prefs::GetNowUnlockProgress(), 0);
  Leave();
  EXPECT_TRUE(NextLevelStarted());
  // Giving up cleared the target, so this win draws again. Index 0 gives the first rare skin, and
  // its progress starts from nothing at 20.
  hr::Random::Script({0});
  Win(1, 1, 0);
  EXPECT_EQ(Prefs::GetNowUnlockID(), Prefs::ITEM_DATA_IDS_RARE.front());
  EXPECT_EQ(Prefs::GetNowUnlockProgress(), 20);
}

TEST_F(ResultScreensTest, AStoredProgressAboveAHundredShowsAFullTargetAndTheUnlockScreen) {
  prefs->SetInt("NowUnlockID", 205);
  // The win adds 20 to the stored 100. The saved value goes to 120 while the label and the fill
  // stop at 100% and 1.0, and the unlock screen must open above 100 just as it does at exactly
  // 100.
  prefs->SetInt("NowUnlockProgress", 100);
  Win(1, 1, 0);
  EXPECT_EQ(Prefs::GetNowUnlockProgress(), 120);
  EXPECT_EQ(results->fillText->text, "100%");
  EXPECT_FLOAT_EQ(results->fillRewardImage->fillAmount(), 1.0f);
  results->nomalGetBtn->Press();
  EXPECT_TRUE(Shown(results->unlockNewItemNode));
}

TEST_F(ResultScreensTest, TheUnlockAdvertisementUnlocksAndEquipsTheSkinThenTheRoomFollows) {
  prefs->SetInt("NowUnlockID", 203);
  // One more win makes 80 + 20 = 100, so the unlock screen comes first. The three keys wait behind
  // it and reach the room only when it closes.
  prefs->SetInt("NowUnlockProgress", 80);
  Win(3, 100, 3);
  results->nomalGetBtn->Press();
  ASSERT_TRUE(Shown(results->unlockNewItemNode));
  results->unlockAdsBtn->Press();
  EXPECT_FALSE(Prefs::ItemIsUnlock(203)) << "not before the ad has paid";
  // This one event unlocks the skin, equips it, clears the target and moves on to the chest room.
  Reward(AdsType::OrnamentUnlock);
  EXPECT_TRUE(Prefs::ItemIsUnlock(203));
  EXPECT_EQ(Prefs::GetNowEquipItemId(), 203);
  EXPECT_EQ(Prefs::GetNowUnlockID(), 0);
  EXPECT_FALSE(Shown(results->unlockNewItemNode));
  EXPECT_TRUE(Shown(results->openBoxNode));
  EXPECT_EQ(chest->nowKeyCount, 3);
}

TEST_F(ResultScreensTest, WithEveryRareSkinOwnedTheProgressIsHiddenAndNoUnlockScreenComes) {
  // With the whole list owned there is no target to draw, so the id stays 0.
  for (const int id : Prefs::ITEM_DATA_IDS_RARE) Prefs::UnlockItem(id);
  // Switched on beforehand, so that finding it hidden proves the win did it.
  results->rewardNode->SetActive(true);
  Win(1, 3, 0);
  EXPECT_FALSE(Shown(results->rewardNode));
  EXPECT_FALSE(results->IsUnlockNew());
  EXPECT_EQ(Prefs::GetNowUnlockID(), 0);
  results->nomalGetBtn->Press();
  EXPECT_FALSE(Shown(results->unlockNewItemNode));
  Leave();
  EXPECT_TRUE(NextLevelStarted());
}

TEST_F(ResultScreensTest, TheGiveUpAndBackButtonsShowTwoSecondsAfterTheirScreens) {
  prefs->SetInt("NowUnlockID", 201);
  prefs->SetInt("NowUnlockProgress", 80);
  Win(1, 1, 0);
  results->nomalGetBtn->Press();
  EXPECT_TRUE(Shown(results->unlockAdsBtn));
  EXPECT_FALSE(Shown(results->loseUnlockBtn));
  // Checks just before and just after the delay, counted from the moment the unlock screen opened.
  Seconds(InGameUIController::kLateButtonDelay - 0.05f);
  EXPECT_FALSE(Shown(results->loseUnlockBtn));
  Seconds(0.1f);
  EXPECT_TRUE(Shown(results->loseUnlockBtn));

  results->OnGameFail();
  Seconds(InGameUIController::kShowFailDelay - 0.05f);
  EXPECT_FALSE(Shown(results->failNode));
  Seconds(0.1f);
  EXPECT_TRUE(Shown(results->failNode));
  EXPECT_TRUE(Shown(results->failSkipBtn));
  EXPECT_FALSE(Shown(results->backSkipBtn));
  // The screen showed 0.05 s ago.
  Seconds(InGameUIController::kLateButtonDelay - 0.1f);
  EXPECT_FALSE(Shown(results->backSkipBtn));
  Seconds(0.1f);
  EXPECT_TRUE(Shown(results->backSkipBtn));
}

TEST_F(ResultScreensTest, SkippingALostLevelRaisesItByOneAndGoingBackKeepsIt) {
  level->setNowLevel(7);
  Fail();
  // Fail returns as soon as the screen is up, so the late back button needs its own wait.
  Seconds(InGameUIController::kLateButtonDelay);
  results->backSkipBtn->Press();
  EXPECT_FALSE(Shown(results->failNode));
  Leave();
  EXPECT_TRUE(NextLevelStarted());
  EXPECT_EQ(level->NowLevel(), 7);

  // Losing again hides the start screen, so the second NextLevelStarted check cannot pass on what
  // the first hand-over left behind.
  Fail();
  results->failSkipBtn->Press();
  EXPECT_TRUE(Shown(results->failNode)) << "nothing happens until the ad has paid";
  Reward(AdsType::FailGame);
  // The level goes from 7 to 8 as soon as the reward arrives, before the hand-over, and the reset
  // must not change it again.
  EXPECT_EQ(level->NowLevel(), 8);
  EXPECT_FALSE(Shown(results->failNode));
  Leave();
  EXPECT_TRUE(NextLevelStarted());
  EXPECT_EQ(level->NowLevel(), 8);
}

TEST_F(ResultScreensTest, DelayedCallsAreNeverCancelled) {
  // A win whose screen is still pending when the player leaves another screen: it shows anyway.
  results->OnShowGameResult(1, 1, 0);
  // Leaving does not drop the pending win screen, so code that leaves early must expect it to
  // appear later.
  results->OnEnterNextLevel();
  Seconds(InGameUIController::kShowWinDelay + 0.05f);
  EXPECT_TRUE(Shown(results->winNode));
}

}  // namespace
}  // namespace screens_test
