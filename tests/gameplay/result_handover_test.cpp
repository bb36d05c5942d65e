// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "gameplay/LevelResult.h"

namespace gameplay_test {
namespace {

// The end of a run as the result screens hear it: listeners that note each emission.
class ResultHandOverTest : public GameplayTest {
 protected:
  // Stands in for the result screens by connecting to the two shared signals. The callbacks write
  // through this object, so the connections must not outlive it.
  ResultHandOverTest() {
    listening.push_back(LevelResult::passed.Connect(
        [this](int rate, int coins, int keys) { heard.push_back(Describe(rate, coins, keys)); }));
    listening.push_back(LevelResult::failed.Connect([this] { heard.push_back("fail"); }));
  }

  // Puts all three values into one string, so a single vector comparison checks the number, order
  // and content of the emissions.
  static std::string Describe(int rate, int coins, int keys) {
    return "win " + std::to_string(rate) + " " + std::to_string(coins) + " " + std::to_string(keys);
  }
  std::vector<std::string> heard;
  // Declared after the notes, so it is destroyed first and no callback is left holding a vector
  // that is gone.
  std::vector<hr::Connection> listening;
};

TEST_F(ResultHandOverTest, APassHandsTheRunsCoinsAtRateOneWithoutKeys) {
  Boot();
  runner->StartRun();
  control->TempGem = 17;
  runner->ArriveFinalLine();
  EXPECT_EQ(heard, std::vector<std::string>{"win 1 17 0"});
  EXPECT_EQ(control->NowLevel(), 2) << "raised before the hand-over";
}

TEST_F(ResultHandOverTest, TheRivalsWinHandsOverToTheFailScreenAndKeepsTheLevel) {
  Boot();
  runner->StartRun();
  runner->Fail();
  EXPECT_EQ(heard, std::vector<std::string>{"fail"});
  EXPECT_EQ(control->NowLevel(), 1);
}

TEST_F(ResultHandOverTest, WithoutResultScreensARunEndsQuietly) {
  // Dropping the connections disconnects both listeners before the run starts.
  listening.clear();
  Boot();
  runner->StartRun();
  runner->ArriveFinalLine();
  EXPECT_TRUE(heard.empty());
}

TEST_F(ResultHandOverTest, AnUnlockOpensTheLinkedPageWithTheSkinItSpends) {
  Boot();
  std::vector<int> pages;
  control->Unlock = [&pages](int index) { pages.push_back(index); };
  prefs->SetInt("Progress", 120);
  prefs->SetInt("AimUnlockSkin", 4);
  control->UnlockSkin();
  // The page gets skin 4, the one being paid for, although the stored aim has moved on to 5
  // afterwards.
  EXPECT_EQ(pages, std::vector<int>{4});
  EXPECT_EQ(control->NowUnlockSkin(), 5);
}

}  // namespace
}  // namespace gameplay_test
