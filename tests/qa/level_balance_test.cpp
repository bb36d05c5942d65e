// SPDX-License-Identifier: MIT
// The committed content's first levels as a player meets them: each level from a save standing
// at it, played by the bots exactly as the balance report plays them.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "qa/BalanceReport.h"

namespace qa_test {
namespace {

std::filesystem::path GameResources() {
  return std::filesystem::path(HR_SOURCE_DIR) / "resources";
}

class QaLevelBalance : public ::testing::Test {
 protected:
  QaLevelBalance() { hr::Debug::SetConsoleEnabled(false); }
  ~QaLevelBalance() override {
    hr::Screen::Reset();
    hr::Debug::SetLogEnabled(true);
  }

  // Whether the bot won `level` with `seed`; a run that could not be played fails the test.
  static bool Won(int level, BotKind bot, std::uint64_t seed) {
    std::ostringstream err;
    const auto played = BalanceReport::PlayLevel(app::GameSession::FreshInstalls(GameResources()),
                                                 level, bot, seed, err);
    EXPECT_TRUE(played) << err.str();
    return played && played->won;
  }
};

// A player with ordinary reactions (0.6 to 0.9 s) wins the first levels nine times in ten. The
// full 40-seed table is in resources/Levels/Balance.md; these seeds are a fixed share of it.
TEST_F(QaLevelBalance, AHumanPlayerWinsTheFirstThreeLevelsNineTimesInTen) {
  constexpr int kSeeds = 10;
  constexpr double kTarget = 0.9;
  int runs = 0, wins = 0;
  std::string lost;
  for (int level = 1; level <= 3; ++level)
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
      ++runs;
      if (Won(level, BotKind::Human, seed))
        ++wins;
      else
        lost += fmt::format(" level {} seed {};", level, seed);
    }
  EXPECT_GE(wins, kTarget * runs) << wins << " of " << runs << " won; lost:" << lost;
}

// The perfect bot is the upper bound of the curve: on the first tier, whose long ready zones let
// a player keep running before the slow mode, it must still beat the human bot's time, seed by
// seed; pressing at the zone's start crawled further and lost to it.
TEST_F(QaLevelBalance, ThePerfectBotIsNeverSlowerThanTheHumanBot) {
  for (int level : {1, 3, 5, 9})
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
      std::ostringstream err;
      const auto perfect = BalanceReport::PlayLevel(
          app::GameSession::FreshInstalls(GameResources()), level, BotKind::Perfect, seed, err);
      const auto human = BalanceReport::PlayLevel(app::GameSession::FreshInstalls(GameResources()),
                                                  level, BotKind::Human, seed, err);
      ASSERT_TRUE(perfect && human) << err.str();
      EXPECT_TRUE(perfect->won) << "level " << level << " seed " << seed;
      if (human->won) {
        EXPECT_LT(perfect->seconds, human->seconds) << "level " << level << " seed " << seed;
      }
    }
}

// The bounds of the curve: standing still never wins, and the perfect bot always does.
TEST_F(QaLevelBalance, TheIdleBotNeverWinsLevelOneAndThePerfectBotDoes) {
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    EXPECT_FALSE(Won(1, BotKind::Idle, seed)) << seed;
    EXPECT_TRUE(Won(1, BotKind::Perfect, seed)) << seed;
  }
}

}  // namespace
}  // namespace qa_test
