// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ResultScreensFixture.h"

namespace screens_test {
namespace {

using Prefs = Tandel::Client::Game::Common::UserDataPrefs;

// A visit as the result screens open it, with `keys` keys.
class ChestRoomTest : public ResultScreensTest {
 protected:
  // The key count is in place before OnInitBox runs, and the room is activated only after that. A
  // second call in the same test starts a new visit over the old one.
  void Visit(int keys) {
    chest->nowKeyCount = keys;
    chest->OnInitBox();
    chest->sceneObject().SetActive(true);
  }
  // Taps, then lets every opening run to its reveal (punch 0.5 s, colour 0.2 s).
  void OpenAll(std::initializer_list<int> boxes) {
    for (const int box : boxes) chest->OnBoxClick(box);
    // The taps all fall in the same frame, so the openings run side by side and one wait of 0.5 +
    // 0.2 + 0.1 = 0.8 s covers them, however many boxes are listed.
    Seconds(OpenBoxUIController::kPunchSeconds + OpenBoxUIController::kOpenColourSeconds + 0.1f);
  }
  // True only when all three flags agree. A false result says that at least one of them differs,
  // not that the box is fully closed.
  bool Revealed(int box) const {
    return !chest->boxImage[box]->sceneObject().activeFlag() &&
           chest->rewardObjs[box]->sceneObject().activeFlag() &&
           chest->openLightImages[box]->sceneObject().activeFlag();
  }
  int HeldKeys() const { return LitKeys(chest->keyCountImage); }
  // The defaulted comparison lets one EXPECT_EQ check the whole row of controls, so the order of
  // the four values in each expectation matters.
  struct Buttons {
    bool keysNode, ads, cancel, next;
    friend bool operator==(const Buttons&, const Buttons&) = default;
  };
  Buttons Showing() const {
    // The first flag needs both key nodes active; one alone reads as false.
    return {chest->haveKeyNode_1->activeFlag() && chest->haveKeyNode_2->activeFlag(),
            Shown(chest->adsGetKeyBtn), Shown(chest->cancelGetKeyBtn), Shown(chest->continueBtn)};
  }
};

TEST_F(ChestRoomTest, AVisitWithThreeKeysOpensThreeBoxesThenOffersMoreKeysOrTheWayOut) {
  Visit(3);
  EXPECT_EQ(HeldKeys(), 3);
  EXPECT_EQ(Showing(), (Buttons{true, false, false, false}));
  OpenAll({2, 4, 6});
  int paid = 0;
  for (const int box : {2, 4, 6}) {
    SCOPED_TRACE(box);
    EXPECT_TRUE(Revealed(box));
    // The test does not fix the amount, so it checks the rule instead: a multiple of 5 from 5 to
    // 200. The text must hold a plain number for stoi to read it.
    const int coins = std::stoi(chest->coinRewardNumTexts[box]->text);
    EXPECT_EQ(coins % 5, 0);
    EXPECT_GE(coins, 5);
    EXPECT_LE(coins, 200);
    paid += coins;
    EXPECT_EQ(chest->rewardObjs[box]->sprite->path, OpenBoxUIController::kCoinSprite);
    const auto* rect = chest->rewardObjs[box]->sceneObject().Get<hr::UiRect>();
    EXPECT_EQ(rect->size(), OpenBoxUIController::kCoinIconSize);
    EXPECT_EQ(rect->anchoredPosition, OpenBoxUIController::kCoinIconPosition);
    EXPECT_EQ(chest->rewardBgImages[box]->sprite->path, OpenBoxUIController::kRewardBgOpenSprite);
  }
  // The balance starts at zero, so it must equal the sum of the three amounts shown. A box that
  // paid twice, or paid something other than its text, would break this.
  EXPECT_EQ(Prefs::Coin(), paid);
  EXPECT_FALSE(Revealed(0));
  EXPECT_EQ(HeldKeys(), 0);
  EXPECT_EQ(Showing(), (Buttons{false, true, true, false}));
  // Each box opened to the chest sound, through the UI sound player.
  const auto& sounds = played();
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(),
                          [](const auto& p) { return p.clip == "Open Box"; }),
            3);

  // Visit activates the room directly, so the node around it is switched on by hand; otherwise the
  // check after the press could pass with nothing having been hidden.
  results->openBoxNode->SetActive(true);
  chest->cancelGetKeyBtn->Press();
  EXPECT_FALSE(Shown(results->openBoxNode));
  Leave();
  EXPECT_TRUE(NextLevelStarted());
}

TEST_F(ChestRoomTest, TheKeyAdvertisementSetsThreeKeysAndTheOpenBoxesStayOpen) {
  Visit(3);
  OpenAll({0, 1, 2});
  chest->adsGetKeyBtn->Press();
  EXPECT_EQ(chest->nowKeyCount, 0) << "no keys before the ad has paid";
  Reward(AdsType::TripleReward);  // the result screens' purpose, not the room's
  EXPECT_EQ(chest->nowKeyCount, 0);
  Reward(AdsType::GetKey);
  EXPECT_EQ(chest->nowKeyCount, 3);
  EXPECT_EQ(HeldKeys(), 3);
  EXPECT_EQ(Showing(), (Buttons{true, false, false, false}));
  EXPECT_EQ(chest->OpenBoxIndex(), (std::vector<int>{0, 1, 2}));
  // Three keys are in hand at this tap, so the unchanged count comes from the box being open and
  // not from a lack of keys.
  chest->OnBoxClick(1);
  EXPECT_EQ(chest->nowKeyCount, 3) << "an open box does not open again";
  // 3 + 3 + 3: with two advertisements all nine open.
  OpenAll({3, 4, 5});
  Reward(AdsType::GetKey);
  OpenAll({6, 7, 8});
  // With no closed box left, the continue button replaces both the advertisement and the cancel
  // button.
  EXPECT_EQ(Showing(), (Buttons{false, false, false, true}));
}

TEST_F(ChestRoomTest, TenKeysOpenAllNineAndLeaveOneWithOnlyTheContinueButton) {
  Visit(10);
  OpenAll({0, 1, 2, 3, 4, 5, 6, 7, 8});
  for (int box = 0; box < OpenBoxUIController::kBoxCount; ++box) EXPECT_TRUE(Revealed(box));
  EXPECT_EQ(chest->nowKeyCount, 1);
  // The spare key, 10 - 9 = 1, must not keep the key nodes on screen: what counts is that every
  // box is open.
  EXPECT_EQ(Showing(), (Buttons{false, false, false, true}));
  chest->OnBoxClick(0);
  EXPECT_EQ(chest->nowKeyCount, 1);
}

TEST_F(ChestRoomTest, ATapOnNoBoxTakesNoKeyAndPaysNothing) {
  Visit(3);
  // Boxes are numbered 0 to 8, so -1 and 9 are the nearest misses on either side.
  for (const int box : {-1, 9, 100}) chest->OnBoxClick(box);
  // Longer than the 0.7 s of an opening, so a late payout would show up too.
  Seconds(1.0f);
  EXPECT_EQ(chest->nowKeyCount, 3);
  EXPECT_TRUE(chest->OpenBoxIndex().empty());
  EXPECT_EQ(Prefs::Coin(), 0);
}

TEST_F(ChestRoomTest, ADoubleTapOpensTheBoxOnceAndTakesOneKey) {
  Visit(3);
  chest->OnBoxClick(5);
  // Two frames on, the box is still opening, so the second tap lands before the reveal.
  Frames(2);
  chest->OnBoxClick(5);
  EXPECT_EQ(chest->nowKeyCount, 2);
  EXPECT_EQ(chest->OpenBoxIndex(), (std::vector<int>{5}));
  // Read after both taps but before the reveal, so the difference below is what is paid from here
  // on, and it must match the text exactly once.
  const int before = Prefs::Coin();
  Seconds(1.0f);
  EXPECT_TRUE(Revealed(5));
  EXPECT_EQ(Prefs::Coin() - before, std::stoi(chest->coinRewardNumTexts[5]->text));
}

TEST_F(ChestRoomTest, TheWayOutShowsAtTheFirstRevealAfterTheLastKeyIsTaken) {
  Visit(2);
  chest->OnBoxClick(0);
  Frames(10);
  chest->OnBoxClick(1);  // the last key, while box 0 is still opening
  // Taking the last key changes no buttons by itself; they switch at a reveal.
  EXPECT_EQ(Showing(), (Buttons{true, false, false, false}));
  // At sixty frames a second box 0 is now about 0.17 + 0.65 = 0.82 s into its opening, past the
  // 0.7 s it needs, while box 1 is only at 0.65 s.
  Seconds(0.65f);  // box 0 has revealed, box 1 has not
  EXPECT_TRUE(Revealed(0));
  EXPECT_FALSE(Revealed(1));
  EXPECT_EQ(Showing(), (Buttons{false, true, true, false}));
}

TEST_F(ChestRoomTest, ANewVisitClosesEveryBoxAgainAndDrawsTheSkinBoxAnew) {
  Visit(3);
  OpenAll({0, 1, 2});
  // Scripted before the visit because the box is drawn while the visit is set up.
  hr::Random::Script({7});
  Visit(3);
  EXPECT_EQ(chest->ItemRewardBoxIndex(), 7);
  EXPECT_EQ(chest->ItemRewardId(), 0) << "the legendary catalogue is empty";
  EXPECT_EQ(chest->finalRewardImage->sprite->path, OpenBoxUIController::kCoinSprite);
  EXPECT_TRUE(chest->OpenBoxIndex().empty());
  for (int box = 0; box < OpenBoxUIController::kBoxCount; ++box) {
    EXPECT_FALSE(Revealed(box));
    EXPECT_EQ(chest->boxImage[box]->sprite->path, OpenBoxUIController::kClosedBoxSprite);
    EXPECT_EQ(chest->rewardBgImages[box]->sprite->path, OpenBoxUIController::kRewardBgClosedSprite);
  }
  EXPECT_EQ(HeldKeys(), 3);
}

}  // namespace
}  // namespace screens_test
