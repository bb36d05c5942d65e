// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "SessionFixture.h"
#include "gameplay/RunSignals.h"
#include "gameplay/SectionGround.h"
#include "platform/engine/Input.h"
#include "platform/storage/Assets.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Preferences.h"
#include "ui/CommonUIControl.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Plays whole levels without a window and checks what a session keeps, saves and refuses. The
// helpers start a run with a key and press the demanded movement button frame by frame, so a level
// is played through the same controllers a player uses. Several tests replace the fixture's
// session; since only one can exist at a time, the old one is reset before the next is started.
// The last tests cover save files, broken content and creating a session while another is alive.
constexpr int kLevelFrames = 60 * 120;  // two minutes of play is plenty for the fixture's levels

// Presses the button of the demanded mode as soon as a switch is owed, until the level ends.
// Returns the frames it took, or -1 if it did not end.
int PlayLevel(app::GameSession& game) {
  // The button is pressed before the tick, so a switch seen as owed after one frame is answered at
  // the start of the next. Modes without a button are simply waited out.
  TestControl& level = game.level();
  SimpleRunnerControl& runner = game.runner();
  for (int frame = 0; frame < kLevelFrames; ++frame) {
    if (runner.IsRun && (runner.NeedChange || runner.NowType == WalkType::Idle))
      if (hr::Button* button = level.ButtonFor(runner.AimType)) button->Press();
    game.Tick();
    // Frames count from 0, so a level that ended on its very first tick would give 0. Callers ask
    // for more than 0, which rejects that case as well as -1.
    if (!runner.isInGame) return frame;
  }
  return -1;
}

// Needs the start screen to be up, so the caller ticks once beforehand. A failed ASSERT leaves
// only this helper and not the calling test, and it is allowed here because the function returns
// void.
void StartRun(app::GameSession& game) {
  hr::Input::QueueKeyDown(hr::KeyCode::Space);
  game.Tick();
  ASSERT_TRUE(game.runner().IsRun);
}

TEST_F(SessionTest, ALevelOfTheLoadedContentCanBeWon) {
  app::GameSession& game = Start();
  hr::Preferences::SetInt("Level", 0);  // three random pieces from three pools
  game.Tick();
  game.rival().BasicSpeed = 0.0f;  // this test is about the track, not the race
  StartRun(game);
  std::vector<std::string> pieces;
  for (const auto& child : game.level().root()->transform().children())
    pieces.push_back(child->name());
  // Start, the three random pieces and Finish make five.
  EXPECT_EQ(pieces.size(), 5u);
  EXPECT_EQ(pieces.front(), "Start");
  EXPECT_EQ(pieces.back(), "Finish");

  EXPECT_GT(PlayLevel(game), 0);
  // Winning moves the saved level on from 0 to 1.
  EXPECT_EQ(game.level().NowLevel(), 1);
  EXPECT_FALSE(game.level().LevelFailUI->activeFlag());
  EXPECT_EQ(game.level().LevelTitle->text, "Level 1\n Pass");
}

TEST_F(SessionTest, TheNextLevelIsBuiltWhereTheLastOneEnded) {
  app::GameSession& game = Start();
  hr::Preferences::SetInt("Level", 0);
  game.Tick();
  game.rival().BasicSpeed = 0.0f;
  StartRun(game);
  ASSERT_GT(PlayLevel(game), 0);
  const glm::vec3 end = game.runner().transform().position();

  // What the result screens do on "continue": the home screen resets the same scene.
  game.scene().home->InitLevelShow();
  // These two calls only prepare the new game; the tick after them carries the reset through, and
  // the old track is gone once it has run.
  game.scene().home->OnNewGameInit();
  game.Tick();
  EXPECT_EQ(game.level().root(), nullptr);
  EXPECT_EQ(game.rival().transform().position(), end + glm::vec3(0, 0, 4));
  StartRun(game);
  // The new track starts at the runner's last position and not at the origin, so x keeps growing
  // from level to level.
  EXPECT_EQ(game.level().root()->transform().position(), end);
  ASSERT_GT(PlayLevel(game), 0);
  EXPECT_EQ(game.level().NowLevel(), 2);
  EXPECT_GT(game.runner().transform().position().x, end.x);
}

TEST_F(SessionTest, AFasterRivalWinsTheRace) {
  app::GameSession& game = Start();
  game.Tick();
  // At twice the runner's speed the rival reaches the finish first, even though the helper plays
  // on for the runner.
  game.rival().BasicSpeed = 2 * game.runner().BasicSpeed;
  StartRun(game);
  EXPECT_GT(PlayLevel(game), 0);
  // A lost race leaves the level number where it was.
  EXPECT_EQ(game.level().NowLevel(), 1);
  EXPECT_TRUE(game.level().LevelFailUI->activeFlag());
}

// What a run of a few seconds leaves behind, to compare two runs.
struct RunSnapshot {
  glm::vec3 runner{0.0f};
  glm::vec3 rival{0.0f};
  int coins = 0;
  std::vector<std::string> pieces;
  // Compares the positions exactly, without a tolerance, so the smallest drift between two runs
  // counts as a difference.
  friend bool operator==(const RunSnapshot&, const RunSnapshot&) = default;
};

// Plays a fixed number of frames, even past the end of the level, so that two runs are compared
// after the same amount of time. Level 0 is chosen because its pieces are drawn at random, which
// makes their names show whether the random source repeated.
RunSnapshot PlayFor(app::GameSession& game, int frames) {
  hr::Preferences::SetInt("Level", 0);
  game.Tick();
  StartRun(game);
  for (int frame = 0; frame < frames; ++frame) {
    SimpleRunnerControl& runner = game.runner();
    if (runner.IsRun && (runner.NeedChange || runner.NowType == WalkType::Idle))
      if (hr::Button* button = game.level().ButtonFor(runner.AimType)) button->Press();
    game.Tick();
  }
  RunSnapshot snapshot;
  snapshot.runner = game.runner().transform().position();
  snapshot.rival = game.rival().transform().position();
  snapshot.coins = game.level().TempGem;
  for (const auto& child : game.level().root()->transform().children())
    snapshot.pieces.push_back(child->name());
  return snapshot;
}

TEST_F(SessionTest, HeadlessRunsRepeatExactly) {
  app::GameOptions options = Options();
  options.seed = 42;
  const RunSnapshot first = PlayFor(Start(options), 900);
  // The first session has to be gone before the next starts, because creating a second one beside
  // it is refused as busy.
  session.reset();
  const RunSnapshot second = PlayFor(Start(options), 900);
  EXPECT_EQ(first, second);
  session.reset();
  // Without a seed a headless run is just as repeatable.
  const RunSnapshot unseeded = PlayFor(Start(), 900);
  session.reset();
  EXPECT_EQ(PlayFor(Start(), 900), unseeded);
}

TEST_F(SessionTest, ProgressIsSavedInTheDataFolderAndComesBack) {
  TempDir data;
  app::GameOptions options = Options();
  options.memoryPrefs = false;
  // The folder does not exist yet, so the session has to create it.
  options.dataDir = data.path() / "saves";
  Start(options).Tick();
  EXPECT_THAT(session->notices(), IsEmpty());
  session->level().setNowLevel(5);
  // Ends the session without another tick, so the level set just above must have reached the file
  // by the time the session is destroyed.
  session.reset();
  EXPECT_TRUE(std::filesystem::exists(data.path() / "saves" / app::GameSession::kSaveFileName));

  Start(options).Tick();
  EXPECT_EQ(session->level().LevelText->text, "Level5");
}

TEST_F(SessionTest, ADamagedSaveIsSaidAndTheGameStartsFresh) {
  TempDir data;
  // Put in place before the session starts, so it is found as an existing save that cannot be
  // read.
  WriteFile(data.path() / app::GameSession::kSaveFileName, std::string(4096, 'x'));
  app::GameOptions options = Options();
  options.memoryPrefs = false;
  options.dataDir = data.path();
  Start(options).Tick();
  EXPECT_THAT(session->notices(), Not(IsEmpty()));
  EXPECT_EQ(session->level().LevelText->text, "Level1");
}

TEST_F(SessionTest, AnUnusableDataFolderPlaysWithoutSaving) {
  TempDir data;
  WriteFile(data.path() / "taken", "a file where the folder should be");
  app::GameOptions options = Options();
  options.memoryPrefs = false;
  // A folder cannot be created below a regular file, so this path fails on any platform.
  options.dataDir = data.path() / "taken" / "hushrun";
  Start(options).Tick();
  // Asserted, because the lines below read the first notice.
  ASSERT_EQ(session->notices().size(), 1u);
  EXPECT_THAT(session->notices()[0],
              HasSubstr("Progress can't be saved: cannot create the folder"));
  EXPECT_THAT(session->notices()[0], HasSubstr(options.dataDir.string()));
  EXPECT_EQ(session->level().LevelText->text, "Level1");
}

TEST_F(SessionTest, ContentErrorsComeBackFromCreateAndLeaveNothingBound) {
  ResourcesCopy resources;
  // Well-formed JSON whose list of recipes is empty, so the failure comes from the content check
  // and not from the parser.
  WriteFile(resources.levelTable(), R"({"Configs": []})");
  auto before = std::make_shared<hr::MemoryPrefsStore>();
  // Bind hands back the store that was bound before, which the last line of the test puts back for
  // the tests that follow.
  const auto outer = hr::Preferences::Bind(before);
  app::GameOptions options = Options();
  options.resourcesRoot = resources.root();
  app::GameSession::Created created = app::GameSession::Create(options);
  EXPECT_EQ(created.session, nullptr);
  EXPECT_EQ(created.failure, app::GameSession::Failure::Content);
  EXPECT_EQ(created.error,
            resources.levelTable().generic_string() + ": Configs: the level table holds no recipe");
  // The same store object must be bound after the failure as before it, so Create may not leave
  // its own behind.
  EXPECT_EQ(&hr::Preferences::Store(), before.get());
  EXPECT_FALSE(hr::Engine::HasCurrent());
  hr::Preferences::Bind(outer);
}

TEST_F(SessionTest, OneSessionAtATime) {
  Start();
  app::GameSession::Created second = app::GameSession::Create(Options());
  EXPECT_EQ(second.session, nullptr);
  EXPECT_EQ(second.failure, app::GameSession::Failure::Busy);
  EXPECT_TRUE(session->runner().isInGame);  // the first one is untouched
}

TEST_F(SessionTest, TheProjectsOwnResourcesLoad) {
  const std::filesystem::path resources = std::filesystem::path(HR_SOURCE_DIR) / "resources";
  if (!std::filesystem::exists(resources / "Sections") ||
      !std::filesystem::exists(resources / "Levels" / "LevelsConfig.json"))
    GTEST_SKIP() << "no content in " << resources << " yet";
  app::GameOptions options = Options();
  options.resourcesRoot = resources;
  app::GameSession::Created created = app::GameSession::Create(options);
  ASSERT_NE(created.session, nullptr) << created.error;
  // Handed to the fixture, which then owns this session as it does those made by Start.
  session = std::move(created.session);
  session->RunFrames(10);
  EXPECT_FALSE(session->level().Configs->Configs.empty());
}

}  // namespace
}  // namespace app_test
