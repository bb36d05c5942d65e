// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/UserDataPrefs.h"
#include "gameplay/FakeRunner.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Random.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AdPolicy.h"
#include "qa/BotPlayer.h"
#include "qa/BotPlaythrough.h"
#include "qa/QaTestSupport.h"

namespace qa_test {
namespace {

using Tandel::Client::Game::Common::UserDataPrefs;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// Tests the bots at two levels. The first tests feed hand-set runner states to a bot's decision,
// with time advanced in steps of a 60th of a second, and look at the frame on which it presses.
// The later ones let a bot play levels in a real session and check the printed line per level, the
// return code and the level reached afterwards. The player's decision depends on both the runner
// state and the time passed in, so the tests control each.
constexpr double kStep = 1.0 / 60.0;

// A runner that owes the switch to `aim`, as after entering a ready zone.
void Owe(SimpleRunnerControl& runner, WalkType aim) {
  runner.IsRun = true;
  runner.NowType = WalkType::Run;
  runner.NeedChange = true;
  runner.AimType = aim;
}

// Frames after the switch became owed until the bot presses, or -1 within `frames`.
int FramesToPress(BotPlayer& bot, const SimpleRunnerControl& runner, int frames = 120) {
  // The clock starts at 0 on each call and the runner state stays as it is, so the returned frame
  // number is the bot's delay in frames. The default of 120 frames covers two seconds.
  for (int frame = 0; frame < frames; ++frame)
    if (bot.Decide(runner, frame * kStep, kStep)) return frame;
  return -1;
}

TEST(QaBotPlayer, WhenEachBotPressesAnOwedSwitch) {
  SimpleRunnerControl runner;
  Owe(runner, WalkType::Crawl);

  BotPlayer perfect(BotKind::Perfect, 1);
  EXPECT_EQ(perfect.Decide(runner, 0.0, kStep), WalkType::Crawl) << "the frame it is owed";

  BotPlayer idle(BotKind::Idle, 1);
  EXPECT_EQ(FramesToPress(idle, runner), -1);

  // Several seeds are tried because the human bot's delay varies; the accepted frames 35 to 54 are
  // about 0.58 to 0.9 s on the bot's clock.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    BotPlayer human(BotKind::Human, seed);
    const int frame = FramesToPress(human, runner);
    // The click lands a frame after the decision: 0.6 s is frame 35 deciding for frame 36.
    EXPECT_GE(frame, 35) << seed;
    EXPECT_LE(frame, 54) << seed;
  }
}

TEST(QaBotPlayer, NothingIsPressedUnlessASwitchIsOwed) {
  // The second row presses although no change is flagged, so standing idle in a run is a demand by
  // itself. The last row shows that a finished run outweighs the flag.
  const struct {
    bool isRun;
    WalkType now;
    bool needChange;
    bool presses;
  } kCases[] = {
      {true, WalkType::Run, true, true},      // a ready zone demands a switch
      {true, WalkType::Idle, false, true},    // stopped at a ready zone's exit
      {true, WalkType::Crawl, false, false},  // between sections
      {false, WalkType::Idle, true, false},   // the run is over
  };
  for (const auto& c : kCases) {
    SimpleRunnerControl runner;
    runner.IsRun = c.isRun;
    runner.NowType = c.now;
    runner.NeedChange = c.needChange;
    runner.AimType = WalkType::Sneak;
    BotPlayer perfect(BotKind::Perfect, 1);
    EXPECT_EQ(perfect.Decide(runner, 0.0, kStep).has_value(), c.presses)
        << c.isRun << " " << static_cast<int>(c.now) << " " << c.needChange;
  }
}

TEST(QaBotPlayer, APressThatDidNotSettleTheSwitchIsRepeatedASecondLater) {
  SimpleRunnerControl runner;
  Owe(runner, WalkType::Rope);
  BotPlayer perfect(BotKind::Perfect, 1);
  std::vector<int> pressed;
  // The runner is left unchanged, as if the presses had no effect. At frame 60 the clock reads 60
  // / 60 = 1 s since the first press, which brings the repeat.
  for (int frame = 0; frame < 150; ++frame)
    if (perfect.Decide(runner, frame * kStep, kStep)) pressed.push_back(frame);
  EXPECT_THAT(pressed, ::testing::ElementsAre(0, 60, 120));

  // A new demand is answered at once, not after the retry time.
  runner.AimType = WalkType::Crawl;
  // The last press was at frame 120, so a mere repeat would not be due before frame 180.
  EXPECT_EQ(perfect.Decide(runner, 150 * kStep, kStep), WalkType::Crawl);
}

TEST(QaBotPlayer, TheHumanBotLeavesTheGamesDrawsAlone) {
  hr::Random::Seed(7);
  // The first draw after seed 7 is the reference. Seeding again and drawing after the bot has
  // worked must give the same number; a single draw by the bot from the shared generator would
  // shift it.
  const int before = hr::Random::Range(0, 1000000);
  hr::Random::Seed(7);
  SimpleRunnerControl runner;
  BotPlayer human(BotKind::Human, 7);
  for (WalkType aim : {WalkType::Crawl, WalkType::Sneak, WalkType::Rope}) {
    Owe(runner, aim);
    // The result is dropped on purpose: making the bot pick its delays is all that matters here.
    FramesToPress(human, runner);
  }
  EXPECT_EQ(hr::Random::Range(0, 1000000), before);
}

// The number after "key=" in a bot line.
int Field(const std::string& line, const std::string& key) {
  const auto at = line.find(" " + key + "=");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 2));
}

class QaBotPlaythrough : public QaSessionTest {
 protected:
  std::string Play(BotKind kind, int levels, BotReward reward = BotReward::Plain) {
    app::GameSession& game = session ? *session : Start();
    std::ostringstream out, err;
    Trace trace(game, nullptr);
    EXPECT_EQ(BotPlaythrough(game, trace, out, err, BotPlayer(kind, 1), reward).Play(levels),
              BotPlaythrough::kPlayed)
        << err.str();
    return out.str();
  }
};

TEST_F(QaBotPlaythrough, OneLinePerLevel) {
  const std::string out = Play(BotKind::Perfect, 2);
  EXPECT_THAT(out,
              MatchesRegex("level=1 recipe=1 result=won seconds=[0-9]+\\.[0-9]{3} coins=[0-9]+ "
                           "screens=win paid=[0-9]+ wallet=[0-9]+ progress=20\n"
                           "level=2 recipe=2 result=won seconds=[0-9]+\\.[0-9]{3} coins=[0-9]+ "
                           "screens=win paid=[0-9]+ wallet=[0-9]+ progress=40\n"));
  EXPECT_EQ(session->level().NowLevel(), 3);
}

// What the stream held each time it was flushed.
class FlushLog final : public std::stringbuf {
 public:
  std::vector<std::string> flushes;

 protected:
  // Called when the stream is flushed. It stores everything written so far, not just the new part,
  // and returns 0 to report success.
  int sync() override {
    flushes.push_back(str());
    return 0;
  }
};

// The perfect bot never stands at a ready zone's exit and takes every bonus there is: each
// demanded switch is perfect unless the runner already is in the demanded mode (a switch it
// made between sections, where it takes the fastest button).
TEST_F(QaBotPlaythrough, ThePerfectBotNeverStopsAndMissesNoBonus) {
  int stops = 0, perfect = 0, owedPresses = 0, samePresses = 0, freeSwitches = 0;
  const hr::Connection stopped = RunSignals::stopped.Connect([&](WalkType) { ++stops; });
  const hr::Connection bonus = RunSignals::perfectSwitch.Connect([&] { ++perfect; });
  const hr::Connection pressed =
      RunSignals::pressed.Connect([&](WalkType mode, PressVerdict verdict) {
        if (verdict == PressVerdict::FreeSwitch) ++freeSwitches;
        if (verdict != PressVerdict::CorrectSwitch) return;
        ++owedPresses;
        if (session->runner().NowType == mode) ++samePresses;
      });
  Play(BotKind::Perfect, 3);
  EXPECT_EQ(stops, 0);
  EXPECT_GT(owedPresses, 0);
  EXPECT_EQ(perfect + samePresses, owedPresses);
  EXPECT_GT(freeSwitches, 0) << "the pinned levels leave the runner crawling between sections";
}

TEST_F(QaBotPlaythrough, EachLineIsFlushedAsSoonAsItsLevelIsOver) {
  app::GameSession& game = Start();
  FlushLog log;
  std::ostream out(&log);
  std::ostringstream err;
  Trace trace(game, nullptr);
  BotPlaythrough(game, trace, out, err, BotPlayer(BotKind::Perfect, 1)).Play(2);
  // Guards the indexing below; extra flushes are allowed, but the first two must fall right after
  // the first and second line.
  ASSERT_GE(log.flushes.size(), 2u);
  EXPECT_THAT(log.flushes[0], MatchesRegex("level=1 [^\n]*\n"));
  EXPECT_THAT(log.flushes[1], MatchesRegex("level=1 [^\n]*\nlevel=2 [^\n]*\n"));
}

TEST_F(QaBotPlaythrough, WithTheAdsTheBotTriplesAWinAndSkipsALoss) {
  const std::string won = Play(BotKind::Perfect, 1, BotReward::Ads);
  EXPECT_THAT(won, ContainsRegex("result=won .* coins=([0-9]+) screens=win paid=[0-9]+ "));
  const int coins = std::stoi(won.substr(won.find("coins=") + 6));
  EXPECT_THAT(won, HasSubstr("paid=" + std::to_string(3 * coins) + " "));
  EXPECT_EQ(session->level().NowLevel(), 2);
  const std::string lost = Play(BotKind::Idle, 1, BotReward::Ads);
  EXPECT_THAT(lost, HasSubstr("level=2 recipe=2 result=lost"));
  EXPECT_THAT(lost, HasSubstr("screens=fail paid=0"));
  EXPECT_EQ(session->level().NowLevel(), 3) << "skipped by the advertisement";
}

// Right after the tripled reward's video the next one is still loading, so the unlock screen's
// first press is dropped: the bot presses again, as a player would, and gets the skin.
TEST_F(QaBotPlaythrough, WithTheAdsTheBotUnlocksTheCompletedSkin) {
  const std::string out = Play(BotKind::Perfect, 5, BotReward::Ads);
  EXPECT_THAT(out, ContainsRegex("level=5 [^\n]* screens=win,unlock [^\n]*progress=0\n$"));
  EXPECT_THAT(out, Not(HasSubstr("note=")));
  EXPECT_NE(UserDataPrefs::GetNowEquipItemId(), 1) << "the unlocked skin is put on";
}

// Where no video ever loads, the bot takes the plain way after its patience and says so.
TEST_F(QaBotPlaythrough, AnAdvertisementGivenUpOnIsNoted) {
  Start();
  hr::AdNetwork* network = hr::AdNetwork::Find();
  ASSERT_NE(network, nullptr);
  network->SetPolicy(*hr::AdPolicy::Parse("watch,rewarded=nofill").policy);
  const std::string out = Play(BotKind::Perfect, 1, BotReward::Ads);
  EXPECT_EQ(Field(out, "paid"), Field(out, "coins"));
  EXPECT_THAT(out, HasSubstr("note=\"gave up on the advertisement of the win screen\""));
}

// The screens take the run's coins as it ends; a coin that comes later in the same frame (the
// rival's, picked up just after the runner's finish) is not in the line either.
TEST_F(QaBotPlaythrough, TheLinesCoinsAreThoseTheResultScreensTook) {
  app::GameSession& game = Start();
  std::ostringstream out, err;
  Trace trace(game, nullptr);
  BotPlaythrough bot(game, trace, out, err, BotPlayer(BotKind::Perfect, 1));
  const hr::Connection late = RunSignals::runEnded.Connect([&](bool) { game.level().AddGem(1); });
  ASSERT_EQ(bot.Play(1), BotPlaythrough::kPlayed) << err.str();
  EXPECT_EQ(Field(out.str(), "coins"), Field(out.str(), "paid"));
}

TEST_F(QaBotPlaythrough, TheIdleBotLosesAndTheLevelStays) {
  const std::string out = Play(BotKind::Idle, 2);
  // A loss does not advance the level, so the second of the two plays is level 1 again.
  EXPECT_THAT(out, ContainsRegex("^level=1 recipe=1 result=lost .*\nlevel=1 recipe=1 result=lost"));
  EXPECT_EQ(session->level().NowLevel(), 1);
}

TEST_F(QaBotPlaythrough, ALevelThatNeverEndsTimesOutAndTheNextOneStillPlays) {
  app::GameSession& game = Start();
  game.rival().BasicSpeed = 0.0f;  // nobody ever arrives for the idle bot
  const std::string out = Play(BotKind::Idle, 2);
  // The second run's seconds are game time, which stood still under the interstitial that the
  // second reset brought; the time-out counts frames.
  EXPECT_THAT(out, ContainsRegex("level=1 recipe=1 result=lost seconds=300\\.[0-9]{3} coins=[0-9]+ "
                                 "screens=fail .* note=\"timed out after 300 s\"\n"
                                 "level=1 recipe=1 result=lost seconds=[0-9.]+ coins=[0-9]+ "
                                 "screens=fail .* note=\"timed out after 300 s\"\n"));
}

TEST_F(QaBotPlaythrough, WithoutAStartButtonNothingCanBePlayed) {
  app::GameSession& game = Start();
  // Hidden before the bot plays, so that the very first start fails and the reason lands in the
  // error stream.
  game.Find("startGameBtn")->SetActive(false);
  std::ostringstream out, err;
  Trace trace(game, nullptr);
  EXPECT_EQ(BotPlaythrough(game, trace, out, err, BotPlayer(BotKind::Perfect, 1)).Play(1),
            BotPlaythrough::kBroken);
  EXPECT_THAT(err.str(), HasSubstr("cannot start level 1: \"startGameBtn\" is not active"));
}

}  // namespace
}  // namespace qa_test
