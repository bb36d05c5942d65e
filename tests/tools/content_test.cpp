// SPDX-License-Identifier: MIT
// The committed content: the section templates, the pools and the level table in resources/.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSession.h"
#include "content/ContentLoader.h"
#include "content/LevelTableJson.h"
#include "gameplay/FinalLine.h"
#include "gameplay/Gold.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/LockZone.h"
#include "gameplay/ReadyZone.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/StairChange.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "qa/BotPlayer.h"
#include "qa/BotPlaythrough.h"
#include "qa/Trace.h"
#include "support/TempDir.h"
#include "tools/LevelTableGenerator.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;

fs::path Assets() {
  return fs::path(HR_SOURCE_DIR) / "resources";
}
fs::path PoolsFile() {
  return Assets() / "Levels" / "pools.json";
}
fs::path TableFile() {
  return Assets() / ContentLoader::kLevelTable;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The kind every template of a pool must be, Plain1 to Plain5.
constexpr SectionType kPoolKinds[] = {SectionType::Plain, SectionType::NarrowGround,
                                      SectionType::Rope, SectionType::Stairs,
                                      SectionType::PoliceWatch};

// A template's trigger volumes and coins, as boxes in the template's own space.
struct Box {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

Box BoxOf(const hr::Collider& collider) {
  return {collider.worldMin(), collider.worldMax()};
}

template <class Zone>
std::vector<Zone*> Zones(const SectionGround& piece) {
  return piece.sceneObject().FindAllInChildren<Zone>(true);
}

template <class Zone>
std::optional<Box> OnlyBox(const SectionGround& piece) {
  const auto zones = Zones<Zone>(piece);
  if (zones.size() != 1) return std::nullopt;
  return BoxOf(*zones.front()->sceneObject().template Get<hr::Collider>());
}

float EndX(const SectionGround& piece) {
  return piece.EndPoint->transform().localPosition().x;
}

// The game as it starts on the committed resources: its content loader has read every template
// and the table, and refuses bad ones, so a session that starts is the first check.
class ContentTest : public ::testing::Test {
 protected:
  ContentTest() {
    hr::Debug::SetConsoleEnabled(false);
    app::GameOptions options;
    options.headless = true;
    options.memoryPrefs = true;
    options.seed = 1;
    options.resourcesRoot = Assets();
    app::GameSession::Created created = app::GameSession::Create(options);
    EXPECT_TRUE(created.session) << created.error;
    session = std::move(created.session);
    pools = LevelTableGenerator::ReadPools(PoolsFile());
  }
  ~ContentTest() override {
    session.reset();
    hr::Screen::Reset();
  }

  const SectionTemplates& templates() const { return session->content().templates; }

  SectionGround& Piece(const std::string& name) const {
    hr::Ref<SectionGround> piece = templates().Find(name);
    EXPECT_TRUE(piece) << name;
    return *piece;
  }

  std::vector<SectionGround*> Middles() const {
    std::vector<SectionGround*> middles;
    for (const auto& pool : pools.plains)
      for (const std::string& name : pool) middles.push_back(&Piece(name));
    return middles;
  }

  // The bot's lines for `levels` levels from a fresh save.
  std::vector<std::string> Play(BotKind bot, int levels) {
    std::ostringstream out;
    std::ostringstream err;
    Trace trace(*session, nullptr);
    BotPlaythrough runner(*session, trace, out, err, BotPlayer(bot, 1));
    EXPECT_EQ(runner.Play(levels), BotPlaythrough::kPlayed) << err.str();
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<app::GameSession> session;
  LevelTableGenerator::Pools pools;
};

TEST_F(ContentTest, EveryTemplateAndTheTableLoad) {
  ASSERT_TRUE(session);
  for (const std::string& name : {pools.startPoint, pools.endPoint})
    EXPECT_TRUE(templates().Contains(name)) << name;
  for (std::size_t p = 0; p < pools.plains.size(); ++p) {
    EXPECT_EQ(pools.plains[p].size(), 5u) << LevelTableGenerator::kPoolKeys[p];
    for (const std::string& name : pools.plains[p]) EXPECT_TRUE(templates().Contains(name)) << name;
  }
  // Nothing in the folder that no pool uses.
  EXPECT_EQ(templates().size(), 2u + 5u * pools.plains.size());
  ASSERT_TRUE(session->content().levels);
  EXPECT_EQ(session->content().levels->Configs.size(), 50u);
}

// Regenerating from the committed pools gives the committed table, byte for byte: a template or
// pool edited without running the generator shows up here.
TEST_F(ContentTest, TheCommittedTableIsWhatTheGeneratorWrites) {
  const hr::test::TempDir scratch{"hr-content"};
  const fs::path out = scratch.path() / "LevelsConfig.json";
  ASSERT_TRUE(session);
  ASSERT_EQ(LevelTableGenerator::GenerateFile(PoolsFile(), out, templates()), "");
  EXPECT_EQ(ReadBytes(out), ReadBytes(TableFile()));
}

TEST_F(ContentTest, StartIsAPlainRunUpAndFinishHasItsLine) {
  SectionGround& start = Piece(pools.startPoint);
  EXPECT_EQ(start.Type, SectionType::StartPoint);
  EXPECT_TRUE(start.sceneObject().FindAllInChildren<hr::Collider>(true).empty());
  EXPECT_GT(EndX(start), 0.0f);

  SectionGround& finish = Piece(pools.endPoint);
  EXPECT_EQ(finish.Type, SectionType::FinalLine);
  const auto line = OnlyBox<FinalLine>(finish);
  ASSERT_TRUE(line);
  EXPECT_GT(line->min.x, 0.0f);
  EXPECT_LT(line->max.x, EndX(finish));
  EXPECT_TRUE(Zones<ReadyZone>(finish).empty());
  EXPECT_TRUE(Zones<LockZone>(finish).empty());
}

// Each middle piece: the approach (ready zone) first, then the section held in the piece's own
// mode, coins along it, and its exit further on.
TEST_F(ContentTest, MiddlePiecesDemandTheirOwnModeBeforeTheirSection) {
  for (std::size_t p = 0; p < pools.plains.size(); ++p) {
    for (const std::string& name : pools.plains[p]) {
      SCOPED_TRACE(name);
      SectionGround& piece = Piece(name);
      EXPECT_EQ(piece.Type, kPoolKinds[p]);
      const WalkType demanded = piece.walkType();
      const auto ready = Zones<ReadyZone>(piece);
      const auto lock = Zones<LockZone>(piece);
      ASSERT_EQ(ready.size(), 1u);
      ASSERT_EQ(lock.size(), 1u);
      EXPECT_EQ(ready.front()->type, demanded);
      EXPECT_EQ(lock.front()->type, demanded);
      const Box readyBox = *OnlyBox<ReadyZone>(piece);
      const Box lockBox = *OnlyBox<LockZone>(piece);
      EXPECT_LT(readyBox.min.x, lockBox.min.x);
      EXPECT_LE(readyBox.max.x, lockBox.min.x + 1e-4f);
      EXPECT_LT(lockBox.max.x, EndX(piece));
      EXPECT_FALSE(piece.sceneObject().FindAllInChildren<Gold>(true).empty());
      EXPECT_TRUE(piece.Background);
    }
  }
}

// Along a pool the tiers get harder: longer pieces and sections, a shorter approach, more coins.
TEST_F(ContentTest, TiersGetLongerWithShorterApproachesAndMoreCoins) {
  for (std::size_t p = 0; p < pools.plains.size(); ++p) {
    for (std::size_t tier = 1; tier < pools.plains[p].size(); ++tier) {
      SectionGround& easier = Piece(pools.plains[p][tier - 1]);
      SectionGround& harder = Piece(pools.plains[p][tier]);
      SCOPED_TRACE(harder.sceneObject().name());
      EXPECT_GE(EndX(harder), EndX(easier));
      const Box easyLock = *OnlyBox<LockZone>(easier);
      const Box hardLock = *OnlyBox<LockZone>(harder);
      EXPECT_GE(hardLock.max.x - hardLock.min.x, easyLock.max.x - easyLock.min.x);
      const Box easyReady = *OnlyBox<ReadyZone>(easier);
      const Box hardReady = *OnlyBox<ReadyZone>(harder);
      EXPECT_LE(hardReady.max.x - hardReady.min.x, easyReady.max.x - easyReady.min.x);
      EXPECT_GE(harder.sceneObject().FindAllInChildren<Gold>(true).size(),
                easier.sceneObject().FindAllInChildren<Gold>(true).size());
    }
  }
}

// The stairs turn the run up the flight and level it out at the top, where the piece ends, so
// the track climbs; the held stretch covers the whole flight.
TEST_F(ContentTest, StairsClimbAndLevelOutAtTheTop) {
  for (const std::string& name : pools.plains[3]) {
    SCOPED_TRACE(name);
    SectionGround& piece = Piece(name);
    auto turns = Zones<StairChange>(piece);
    ASSERT_GE(turns.size(), 2u);
    std::sort(turns.begin(), turns.end(), [](const StairChange* a, const StairChange* b) {
      return a->transform().localPosition().x < b->transform().localPosition().x;
    });
    const StairChange& foot = *turns.front();
    const StairChange& top = *turns.back();
    EXPECT_GT(foot.Direction.y, 0.0f);
    EXPECT_GT(foot.Direction.x, 0.0f);
    EXPECT_EQ(top.Direction, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 landing = top.transform().localPosition();
    EXPECT_GT(landing.y, 0.0f);
    EXPECT_FLOAT_EQ(piece.EndPoint->transform().localPosition().y, landing.y);
    // The foot's line leads to the landing: the snap at the top moves the runner along it.
    const glm::vec3 climb = landing - foot.transform().localPosition();
    EXPECT_NEAR(climb.y / climb.x, foot.Direction.y / foot.Direction.x, 1e-3f);
    const Box lock = *OnlyBox<LockZone>(piece);
    EXPECT_LE(lock.min.x, foot.transform().localPosition().x);
    EXPECT_GE(lock.max.y, landing.y);
  }
}

// With the runners' real body: a runner leaves a piece's held stretch before it can touch the
// next piece's first zone, whatever piece comes next. Otherwise the exit of the one would undo
// the approach of the other (the demanded mode is reset to Run), and the switch would be lost.
TEST_F(ContentTest, AHeldStretchEndsBeforeTheNextPieceBegins) {
  ASSERT_TRUE(session);
  const hr::Collider* body = session->runner().sceneObject().Get<hr::Collider>();
  ASSERT_NE(body, nullptr);
  const float half = body->size.x / 2.0f;
  std::vector<SectionGround*> next = Middles();
  next.push_back(&Piece(pools.endPoint));
  for (SectionGround* piece : Middles()) {
    const Box lock = *OnlyBox<LockZone>(*piece);
    const float leaves = lock.max.x + half;
    for (SectionGround* after : next) {
      if (after->Type == piece->Type) continue;  // never drawn twice in a row
      float first = std::numeric_limits<float>::max();
      for (const hr::Collider* zone : after->sceneObject().FindAllInChildren<hr::Collider>(true))
        first = std::min(first, zone->worldMin().x);
      EXPECT_LT(leaves, EndX(*piece) + first - half)
          << piece->sceneObject().name() << " then " << after->sceneObject().name();
    }
  }
}

// Played by the bots from a fresh save: every run of the first tier comes to an end, and a
// player who switches at once takes 25 to 45 seconds for a level.
TEST_F(ContentTest, FirstLevelsPlayToTheEnd) {
  ASSERT_TRUE(session);
  const std::regex line(
      R"(level=\d+ recipe=(\d+) result=(won|lost) seconds=([0-9.]+) coins=\d+ screens=.*)");
  for (const std::string& played : Play(BotKind::Perfect, 3)) {
    SCOPED_TRACE(played);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(played, match, line));
    EXPECT_LT(std::stoi(match[1]), 10);
    if (match[2] != "won") continue;
    EXPECT_GE(std::stod(match[3]), 25.0);
    EXPECT_LE(std::stod(match[3]), 45.0);
  }
}

TEST_F(ContentTest, AHumanBotFinishesOrIsBeatenButNeverStalls) {
  ASSERT_TRUE(session);
  const std::regex line(
      R"(level=\d+ recipe=\d+ result=(won|lost) seconds=([0-9.]+) coins=\d+ screens=.*)");
  for (const std::string& played : Play(BotKind::Human, 3)) {
    SCOPED_TRACE(played);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(played, match, line));
    EXPECT_LT(std::stod(match[2]), 60.0);
  }
}

}  // namespace
}  // namespace tools_test
