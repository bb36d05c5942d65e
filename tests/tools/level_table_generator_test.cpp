// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/LevelTableJson.h"
#include "content/LevelTableLoader.h"
#include "content/SectionTemplates.h"
#include "content/TemplateOutlines.h"
#include "gameplay/GameController.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "support/TempDir.h"
#include "tools/LevelTableGenerator.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Pools = LevelTableGenerator::Pools;

// The pools that level index i draws from, one row per i mod 10: every choice of three of the
// five pools, in lexicographic order.
constexpr std::array<std::array<int, 3>, 10> kCombinations{{{1, 2, 3},
                                                            {1, 2, 4},
                                                            {1, 2, 5},
                                                            {1, 3, 4},
                                                            {1, 3, 5},
                                                            {1, 4, 5},
                                                            {2, 3, 4},
                                                            {2, 3, 5},
                                                            {2, 4, 5},
                                                            {3, 4, 5}}};

// Pools count from 1 and elements from 0, so the first template of the third pool is P3_0.
std::string TemplateName(int pool, std::size_t element) {
  return fmt::format("P{}_{}", pool, element);
}

// Binary mode keeps line endings as they are, which the byte comparisons need. A file that cannot
// be opened reads as an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces earlier content. The stream is a temporary, so the file is flushed and closed before
// the function returns and can be read at once.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Templates made to order in the engine's asset library, the app's own writer and loader, and
// a scratch folder for files.
class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() {
    hr::Debug::SetConsoleEnabled(false);
    MakeTemplate("Start", SectionType::StartPoint);
    MakeTemplate("Finish", SectionType::FinalLine, true);
    MakeTemplate("NoLine", SectionType::FinalLine);
    for (int pool = 1; pool <= 5; ++pool)
      for (std::size_t i = 0; i < 7; ++i) MakeTemplate(TemplateName(pool, i), SectionType::Plain);
  }

  void MakeTemplate(const std::string& name, SectionType kind, bool finishLine = false) {
    SectionGround& piece = engine.CreateAsset(name).Add<SectionGround>();
    piece.Type = kind;
    templates.Add(hr::Ref<SectionGround>(piece), finishLine);
  }

  // Pools of the given sizes, filled with P<pool>_<element>.
  static Pools Sized(const std::array<std::size_t, 5>& sizes) {
    // Pools hold names, not sections, and the generator looks them up in the templates. A size of
    // 0 leaves that pool's list empty.
    Pools pools{"Start", "Finish", {}};
    for (std::size_t p = 0; p < 5; ++p)
      for (std::size_t i = 0; i < sizes[p]; ++i)
        pools.plains[p].push_back(TemplateName(static_cast<int>(p + 1), i));
    return pools;
  }

  // The same pools in the JSON form that GenerateFile reads: the two end pieces by name and one
  // array under each pool key. Tests for bad input start from this and change one key.
  static nlohmann::json Document(const Pools& pools) {
    nlohmann::json document = {{"startPoint", pools.startPoint}, {"endPoint", pools.endPoint}};
    for (std::size_t p = 0; p < 5; ++p)
      document[std::string(LevelTableGenerator::kPoolKeys[p])] = pools.plains[p];
    return document;
  }

  fs::path WritePools(const nlohmann::json& document, const std::string& name = "pools.json") {
    const fs::path file = folder / name;
    WriteText(file, document.dump(2));
    return file;
  }

  std::shared_ptr<LevelsConfig> Generate(const Pools& pools) {
    auto table = std::make_shared<LevelsConfig>();
    LevelTableGenerator::Generate(pools, templates, table, "pools.json");
    return table;
  }

  static std::vector<std::string> Names(const LevelConfig& recipe) {
    std::vector<std::string> names;
    for (const auto& piece : recipe.CanUsePrefabs)
      names.push_back(piece ? piece->sceneObject().name() : "<empty>");
    return names;
  }

  hr::Engine engine;
  SectionTemplates templates;
  // Unique per process as well as per test: tests of this suite run side by side under ctest.
  hr::test::TempDir scratch{"hr-levels"};
  const fs::path& folder = scratch.path();
};

struct PoolSizesCase {
  const char* name;
  // Indexed from 0, so Plain1 is sizes[0]. Each size must be at least 1, because the test
  // subtracts 1 from it and an unsigned 0 would wrap round to a huge index.
  std::array<std::size_t, 5> sizes;
};

// The fixture already derives from gtest's Test, so the parameter comes in through the separate
// interface class.
class PoolSizesTest : public GeneratorTest, public ::testing::WithParamInterface<PoolSizesCase> {};

// Level i draws element i/10 of each of its three pools, or the pool's last element when the
// pool is shorter than that.
TEST_P(PoolSizesTest, EveryLevelTakesItsTiersElementOfItsThreePools) {
  const auto table = Generate(Sized(GetParam().sizes));
  ASSERT_EQ(table->Configs.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    const LevelConfig& recipe = table->Configs[static_cast<std::size_t>(i)];
    std::vector<std::string> expected;
    for (int pool : kCombinations[static_cast<std::size_t>(i % 10)]) {
      const std::size_t size = GetParam().sizes[static_cast<std::size_t>(pool - 1)];
      expected.push_back(TemplateName(pool, std::min<std::size_t>(i / 10, size - 1)));
    }
    EXPECT_EQ(Names(recipe), expected) << "level index " << i;
    EXPECT_EQ(recipe.StartPoint->sceneObject().name(), "Start");
    EXPECT_EQ(recipe.EndPoint->sceneObject().name(), "Finish");
    EXPECT_EQ(recipe.Length, 8);
  }
}

// The case names become part of the test names, where gtest allows no spaces or punctuation, so
// keep them to plain letters and digits.
INSTANTIATE_TEST_SUITE_P(Pools, PoolSizesTest,
                         ::testing::Values(PoolSizesCase{"FiveEach", {5, 5, 5, 5, 5}},
                                           PoolSizesCase{"OneInPlain3", {5, 5, 1, 5, 5}},
                                           PoolSizesCase{"ThreeInPlain4", {5, 5, 5, 3, 5}},
                                           PoolSizesCase{"Mixed", {1, 3, 5, 2, 4}},
                                           PoolSizesCase{"LongerThanFive", {7, 6, 5, 5, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Expected values written out by hand, as a check on the formulas that does not share their code.
struct RowCase {
  int index;
  std::array<int, 3> pools;
  std::size_t tier;
  float rate;  // to two decimals
  float time;
};

// Rate and time are one single-precision multiplication followed by one addition; a double
// computation or a fused multiply-add would differ in the last bit for some rows.
TEST_F(GeneratorTest, RowsTakeTheirPoolsTierAndRivalTuning) {
  // Row 25 shows the pattern: 25 mod 10 is 5, which picks pools 1, 4 and 5, and 25 / 10 gives tier
  // 2. Its rate is 0.5 - 0.25 = 0.25 and its time 2.0 - 1.0 = 1.0.
  const RowCase rows[] = {{0, {1, 2, 3}, 0, 0.50f, 2.00f},
                          {9, {3, 4, 5}, 0, 0.41f, 1.64f},
                          {10, {1, 2, 3}, 1, 0.40f, 1.60f},
                          {25, {1, 4, 5}, 2, 0.25f, 1.00f},
                          {49, {3, 4, 5}, 4, 0.01f, 0.04f}};
  const auto table = Generate(Sized({5, 5, 5, 5, 5}));
  for (const RowCase& row : rows) {
    SCOPED_TRACE(row.index);
    const LevelConfig& recipe = table->Configs[static_cast<std::size_t>(row.index)];
    std::vector<std::string> expected;
    for (int pool : row.pools) expected.push_back(TemplateName(pool, row.tier));
    EXPECT_EQ(Names(recipe), expected);
    const float index = static_cast<float>(row.index);
    // The product gets a variable of its own so that multiplying and adding stay two steps, as the
    // exact comparison requires.
    const float ratePart = index * -0.01f;
    const float timePart = index * -0.04f;
    EXPECT_EQ(recipe.AIReactionRate, ratePart + 0.5f);
    EXPECT_EQ(recipe.AIReactionTime, timePart + 2.0f);
    // The exact checks above pin the last bit. These compare with the handwritten decimals, so a
    // wrong constant repeated in both formulas would still be noticed.
    EXPECT_NEAR(recipe.AIReactionRate, row.rate, 1e-6f);
    EXPECT_NEAR(recipe.AIReactionTime, row.time, 1e-6f);
  }
}

TEST_F(GeneratorTest, NoTableIsALogicError) {
  EXPECT_THROW(
      LevelTableGenerator::Generate(Sized({5, 5, 5, 5, 5}), templates, nullptr, "pools.json"),
      std::logic_error);
}

// The tool runs the camera rig's own rule: the rig's LevelInit fills the same table.
TEST_F(GeneratorTest, WritesWhatTheCameraRigsLevelInitFills) {
  const Pools pools = Sized({5, 2, 1, 3, 5});
  hr::SceneObject& holder = engine.CreateSceneObject("GameController");
  holder.SetActive(false);
  GameController& rig = holder.Add<GameController>();
  rig.levelsConfig = std::make_shared<LevelsConfig>();
  rig.startPoint = templates.Find(pools.startPoint);
  rig.endPoint = templates.Find(pools.endPoint);
  std::vector<hr::Ref<SectionGround>>* rigPools[] = {&rig.Plain1, &rig.Plain2, &rig.Plain3,
                                                     &rig.Plain4, &rig.Plain5};
  for (std::size_t p = 0; p < 5; ++p)
    for (const std::string& name : pools.plains[p]) rigPools[p]->push_back(templates.Find(name));
  rig.LevelInit();
  EXPECT_EQ(WriteLevelTable(*Generate(pools)), WriteLevelTable(*rig.levelsConfig));
}

// The tool reads the game's templates without building them (TemplateOutlines): from the
// committed pools it writes the committed table, byte for byte.
TEST(GeneratorOnTheGamesContent, TheTemplatesOutlinesGiveTheCommittedTable) {
  hr::Debug::SetConsoleEnabled(false);
  const fs::path resources = fs::path(HR_SOURCE_DIR) / "resources";
  hr::Engine engine;
  const auto templates = TemplateOutlines::LoadFolder(engine, resources / "Sections");
  ASSERT_TRUE(templates) << templates.error();
  EXPECT_TRUE(templates->HasFinishLine("Finish"));
  EXPECT_FALSE(templates->HasFinishLine("Start"));
  EXPECT_EQ(templates->Find("Start")->Type, SectionType::StartPoint);
  const hr::test::TempDir scratch{"hr-outlines"};
  const fs::path out = scratch.path() / "LevelsConfig.json";
  ASSERT_EQ(
      LevelTableGenerator::GenerateFile(resources / "Levels/pools.json", out, templates.value()),
      "");
  EXPECT_EQ(ReadBytes(out), ReadBytes(resources / "Levels/LevelsConfig.json"));
}

struct EmptyPoolCase {
  std::size_t emptyPool;          // 0-based: Plain1 is 0
  int failingLevel;               // the first level that draws from it
  std::size_t prefabsBeforeFail;  // what that level had taken when it failed
};

// LevelInit stops at the first level that needs the empty pool: the levels before it are
// complete, that level holds what it had taken, and the later slots stay empty.
TEST_F(GeneratorTest, EmptyPoolStopsAtTheFirstLevelThatNeedsIt) {
  const EmptyPoolCase cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, 2}, {4, 2, 2}};
  for (const EmptyPoolCase& c : cases) {
    SCOPED_TRACE(LevelTableGenerator::kPoolKeys[c.emptyPool]);
    std::array<std::size_t, 5> sizes{5, 5, 5, 5, 5};
    sizes[c.emptyPool] = 0;
    auto table = std::make_shared<LevelsConfig>();
    try {
      LevelTableGenerator::Generate(Sized(sizes), templates, table, "pools.json");
      ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
      EXPECT_THAT(e.what(), HasSubstr(std::string(LevelTableGenerator::kPoolKeys[c.emptyPool])));
      EXPECT_THAT(e.what(), HasSubstr(fmt::format("level index {}", c.failingLevel)));
    }
    ASSERT_EQ(table->Configs.size(), 50u);
    for (int i = 0; i < c.failingLevel; ++i) {
      EXPECT_EQ(table->Configs[static_cast<std::size_t>(i)].CanUsePrefabs.size(), 3u) << i;
      EXPECT_TRUE(table->Configs[static_cast<std::size_t>(i)].StartPoint) << i;
    }
    EXPECT_EQ(table->Configs[static_cast<std::size_t>(c.failingLevel)].CanUsePrefabs.size(),
              c.prefabsBeforeFail);
    for (std::size_t i = static_cast<std::size_t>(c.failingLevel) + 1; i < 50; ++i) {
      EXPECT_TRUE(table->Configs[i].CanUsePrefabs.empty()) << i;
      EXPECT_FALSE(table->Configs[i].StartPoint) << i;
    }
  }
}

TEST_F(GeneratorTest, TheFileIsTheSameBytesEveryTime) {
  const fs::path pools = WritePools(Document(Sized({5, 5, 1, 3, 5})));
  const fs::path first = folder / "first.json";
  const fs::path second = folder / "second.json";
  ASSERT_EQ(LevelTableGenerator::GenerateFile(pools, first, templates), "");
  ASSERT_EQ(LevelTableGenerator::GenerateFile(pools, second, templates), "");
  const std::string bytes = ReadBytes(first);
  EXPECT_EQ(ReadBytes(second), bytes);
  // Over an existing table too, and with nothing left beside it.
  ASSERT_EQ(LevelTableGenerator::GenerateFile(pools, first, templates), "");
  EXPECT_EQ(ReadBytes(first), bytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);

  // What was written is what the game reads back.
  const auto table = Generate(Sized({5, 5, 1, 3, 5}));
  EXPECT_EQ(bytes, WriteLevelTable(*table));
  const LevelTableLoader loader(templates);
  auto loaded = loader.LoadFile(first);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_EQ(WriteLevelTable(*loaded.value()), bytes);
}

// One way for a run to fail, with a part of the message it must return.
struct FailureCase {
  const char* name;
  std::string pools;  // the file's text; empty: no file at all
  std::string message;
};

// A failed run names the file and the entry on one line and leaves the output as it was.
TEST_F(GeneratorTest, AFailedRunLeavesTheOutputAlone) {
  const auto valid = [] { return Document(Sized({5, 5, 5, 5, 5})); };
  auto with = [&](const char* key, const nlohmann::json& value) {
    nlohmann::json document = valid();
    document[key] = value;
    return document.dump();
  };
  auto without = [&](const char* key) {
    nlohmann::json document = valid();
    document.erase(key);
    return document.dump();
  };
  const FailureCase cases[] = {
      {"missing file", "", "pools.json: file not found"},
      {"not JSON", "{\"startPoint\": ", "pools.json: not valid JSON"},
      {"not an object", "[]", "pools.json: must hold a JSON object, not array"},
      {"missing pool", without("Plain5"), "pools.json: Plain5: missing"},
      {"missing start", without("startPoint"), "pools.json: startPoint: missing"},
      {"unknown key", with("Plain6", nlohmann::json::array()), "pools.json: Plain6: unknown key"},
      {"pool not a list", with("Plain2", "Ledge_1"), "pools.json: Plain2: must be an array"},
      {"name not a string", with("Plain3", {"P3_0", 7}),
       "pools.json: Plain3[1]: must be a template name, not number"},
      {"unknown template", with("Plain3", {"P3_0", "P3_1", "Rope_9"}),
       "pools.json: Plain3[2]: no section template \"Rope_9\""},
      {"unknown start", with("startPoint", "Begin"),
       "pools.json: startPoint: no section template \"Begin\""},
      {"empty pool", with("Plain2", nlohmann::json::array()),
       "pools.json: LevelInit: pool Plain2 is empty (level index 0)"},
      // The game refuses a finish without a finish line, so the tool does not write one.
      {"finish without a line", with("endPoint", "NoLine"),
       "LevelsConfig.json: Configs[0].EndPoint: section template \"NoLine\" has no FinalLine"},
  };
  const fs::path out = folder / "LevelsConfig.json";
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pools = folder / "pools.json";
    fs::remove(pools);
    if (!c.pools.empty()) WriteText(pools, c.pools);
    WriteText(out, "the table before\n");
    const std::string error = LevelTableGenerator::GenerateFile(pools, out, templates);
    EXPECT_THAT(error, HasSubstr(c.message));
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(ReadBytes(out), "the table before\n");
    EXPECT_FALSE(fs::exists(folder / "LevelsConfig.json.tmp"));
  }
}

TEST_F(GeneratorTest, AnOutputThatCannotBeWrittenIsReported) {
  const fs::path pools = WritePools(Document(Sized({5, 5, 5, 5, 5})));
  const fs::path nowhere = folder / "no such folder" / "LevelsConfig.json";
  EXPECT_THAT(LevelTableGenerator::GenerateFile(pools, nowhere, templates),
              StartsWith(nowhere.generic_string() + ": cannot be written"));
  // A folder where the table should go is not replaced.
  const fs::path taken = folder / "taken";
  fs::create_directories(taken / "inside");
  EXPECT_THAT(LevelTableGenerator::GenerateFile(pools, taken, templates),
              StartsWith(taken.generic_string() + ": cannot be written"));
  EXPECT_TRUE(fs::is_directory(taken / "inside"));
  EXPECT_FALSE(fs::exists(folder / "taken.tmp"));
}

}  // namespace
}  // namespace tools_test
