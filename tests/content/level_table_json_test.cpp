// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "content/ContentLoader.h"
#include "content/LevelTableJson.h"
#include "content/LevelTableLoader.h"
#include "content/MaterialLibrary.h"
#include "gameplay/GameController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "support/AppTestSupport.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

// Builds level tables from the section templates that the real content loader makes out of the
// fixture resources, then checks the JSON text and values written for them. Recipes refer to
// pieces by reference, while the file holds their names. ReadBack turns the names into references
// again through the same templates, so a reference that survives the round trip compares equal to
// the one that was written. Each test gets its own engine and a fresh load.
class LevelTableJsonTest : public ::testing::Test {
 protected:
  LevelTableJsonTest() {
    hr::Debug::SetConsoleEnabled(false);
    auto loaded = ContentLoader(engine, materials).Load(FixtureResources());
    EXPECT_TRUE(loaded) << loaded.error();
    if (loaded) content = std::move(loaded.value());
  }

  hr::Ref<SectionGround> Piece(const std::string& name) const {
    return content.templates.Find(name);
  }
  // Length is left at its default, which the first test sees written as 8. The pool keeps the
  // order of the names given.
  LevelConfig Recipe(std::vector<std::string> pool, float rate, float time) const {
    LevelConfig recipe;
    recipe.StartPoint = Piece("Start");
    recipe.EndPoint = Piece("Finish");
    for (const auto& name : pool) recipe.CanUsePrefabs.push_back(Piece(name));
    recipe.AIReactionRate = rate;
    recipe.AIReactionTime = time;
    return recipe;
  }
  ContentResult<std::shared_ptr<LevelsConfig>> ReadBack(const std::string& text) const {
    return LevelTableLoader(content.templates).Parse(nlohmann::json::parse(text), "table.json");
  }

  // Members are destroyed in reverse order, so the content goes before the materials and the
  // engine it was loaded with.
  hr::Engine engine;
  MaterialLibrary materials;
  GameContent content;
};

// The nearest float to 0.49 is about 0.4900000095, so printing it widened to double would show
// those extra digits. The expected text wants the shortest decimal that still names the float. The
// second recipe covers an empty pool, a zero length and a whole number, which keeps its ".0".
TEST_F(LevelTableJsonTest, FileIsIndentedInDeclarationOrderWithShortestFloats) {
  LevelsConfig table;
  table.Configs.push_back(Recipe({"Crawl_1", "Rope_1"}, 0.49f, 1.96f));
  LevelConfig empty = Recipe({}, 0.5f, 2.0f);
  empty.Length = 0;
  table.Configs.push_back(empty);
  EXPECT_EQ(WriteLevelTable(table), R"({
  "Configs": [
    {
      "StartPoint": "Start",
      "CanUsePrefabs": [
        "Crawl_1",
        "Rope_1"
      ],
      "EndPoint": "Finish",
      "Length": 8,
      "AIReactionRate": 0.49,
      "AIReactionTime": 1.96
    },
    {
      "StartPoint": "Start",
      "CanUsePrefabs": [],
      "EndPoint": "Finish",
      "Length": 0,
      "AIReactionRate": 0.5,
      "AIReactionTime": 2.0
    }
  ]
}
)");
  EXPECT_EQ(WriteLevelTable(table), WriteLevelTable(table));
}

TEST_F(LevelTableJsonTest, ValuesStayNumbers) {
  LevelsConfig table;
  table.Configs.push_back(Recipe({"Crawl_1"}, 0.49f, 1.96f));
  const nlohmann::json json = ToJson(table);
  const nlohmann::json& recipe = json.at("Configs").at(0);
  EXPECT_TRUE(recipe.at("Length").is_number_integer());
  EXPECT_TRUE(recipe.at("AIReactionRate").is_number_float());
  // The comparison with the double 0.49 is exact. A plain widening of 0.49f would differ from
  // about the eighth decimal on and fail here.
  EXPECT_EQ(recipe.at("AIReactionRate").get<double>(), 0.49);
  EXPECT_EQ(recipe.at("CanUsePrefabs"), nlohmann::json::array({"Crawl_1"}));
}

TEST_F(LevelTableJsonTest, GeneratedTableReadsBackBitForBit) {
  hr::SceneObject& tool = engine.CreateSceneObject("GameController");
  // Switched off before the controller is added, so that only the explicit LevelInit call below
  // fills the table.
  tool.SetActive(false);
  GameController& generator = tool.Add<GameController>();
  generator.levelsConfig = std::make_shared<LevelsConfig>();
  generator.startPoint = Piece("Start");
  generator.endPoint = Piece("Finish");
  generator.Plain1 = {Piece("Crawl_1")};
  generator.Plain2 = {Piece("Rope_1"), Piece("Crawl_1")};
  generator.Plain3 = {Piece("Stairs_1")};
  generator.Plain4 = {Piece("Crawl_1"), Piece("Rope_1"), Piece("Stairs_1")};
  generator.Plain5 = {Piece("Rope_1")};
  generator.LevelInit();
  const LevelsConfig& written = *generator.levelsConfig;

  const std::string text = WriteLevelTable(written);
  auto read = ReadBack(text);
  ASSERT_TRUE(read) << read.error();
  const auto& recipes = read.value()->Configs;
  // Must stop the test on a mismatch, because the loop indexes both tables with the same i.
  ASSERT_EQ(recipes.size(), written.Configs.size());
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    SCOPED_TRACE(i);
    const LevelConfig& a = written.Configs[i];
    const LevelConfig& b = recipes[i];
    EXPECT_EQ(b.StartPoint, a.StartPoint);
    EXPECT_EQ(b.EndPoint, a.EndPoint);
    EXPECT_EQ(b.CanUsePrefabs, a.CanUsePrefabs);
    EXPECT_EQ(b.Length, a.Length);
    // Comparing bits is stricter than comparing values: 0.0 and -0.0 are equal as floats but
    // differ here.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(b.AIReactionRate),
              std::bit_cast<std::uint32_t>(a.AIReactionRate));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(b.AIReactionTime),
              std::bit_cast<std::uint32_t>(a.AIReactionTime));
  }
  // Written once more from what was read, the bytes do not move.
  EXPECT_EQ(WriteLevelTable(*read.value()), text);
}

TEST_F(LevelTableJsonTest, EmptyReferencesAndNonFiniteFloatsBecomeNullWhichTheGameRefuses) {
  LevelsConfig table;
  table.Configs.push_back(Recipe({"Crawl_1"}, std::numeric_limits<float>::quiet_NaN(), 1.0f));
  // An empty reference behind a good one, so it lands at index 1 of the pool, the index the error
  // below names.
  table.Configs[0].CanUsePrefabs.push_back({});
  const nlohmann::json json = ToJson(table);
  EXPECT_TRUE(json.at("Configs").at(0).at("AIReactionRate").is_null());
  EXPECT_TRUE(json.at("Configs").at(0).at("CanUsePrefabs").at(1).is_null());
  // JSON has no form for NaN, so the rate is written as null as well, yet the message looked for
  // is the one about the pool entry.
  auto read = ReadBack(WriteLevelTable(table));
  ASSERT_FALSE(read);
  EXPECT_THAT(read.error(), HasSubstr("table.json: Configs[0].CanUsePrefabs[1]: must be a string"));
}

}  // namespace
}  // namespace app_test
