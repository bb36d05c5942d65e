// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/storage/Preferences.h"
#include "qa/DumpSections.h"
#include "qa/QaTestSupport.h"
#include "qa/StateDump.h"

namespace qa_test {
namespace {

using Json = StateDump::Json;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Checks the JSON that StateDump::Capture makes of a session: its sections and their order, the
// values before and after the first frame, the type of each pref, the rounding of floats and the
// one-line text from ToLine. A dump is a snapshot, so a test that changes the game must capture
// again to see it. Names are collected here in the order the object holds them, which lets a test
// compare order as well as content.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// Vectors are dumped as arrays of three numbers. The size is tested before the elements, since &&
// stops there and a shorter array is never indexed.
bool IsVector(const Json& value) {
  return value.is_array() && value.size() == 3 && value[0].is_number() && value[1].is_number() &&
         value[2].is_number();
}

class QaStateDump : public QaSessionTest {};

// Captures before any Tick, so the values are those of freshly built objects and not of a reset
// level.
TEST_F(QaStateDump, AFreshSessionHasEverySection) {
  app::GameSession& game = Start();
  const Json dump = StateDump::Capture(game);
  std::vector<std::string> expected{"frame", "time"};
  // Taken from the same table that lists the sections, so a new section needs no change here. The
  // fixed list below guards the other direction: it fails if a known section disappears.
  for (const DumpSection& section : DumpSections()) expected.emplace_back(section.key);
  // Compares whole lists, so a missing, extra or misplaced section fails. "frame" and "time" must
  // come first.
  EXPECT_EQ(Keys(dump), expected);
  EXPECT_THAT(expected,
              ::testing::IsSupersetOf({"level", "runner", "rival", "camera", "prefs", "ui", "ads",
                                       "haptics", "notch", "audio", "home", "settings", "result",
                                       "chest", "widgets", "cutscene"}));
  EXPECT_EQ(dump["frame"], 0);
  EXPECT_EQ(dump["time"], 0.0);

  const Json& level = dump["level"];
  // The dump is const, so reading a field cannot add it. Checking the names first reports exactly
  // which one is missing.
  for (const char* field :
       {"NowLevel", "SkinId", "Gold", "Progress", "NowUnlockSkin", "Config", "TempGem", "IsPlay",
        "Buttons", "skybox", "LevelLength", "GetPassValue", "track"})
    EXPECT_TRUE(level.contains(field)) << field;
  EXPECT_EQ(level["NowLevel"], 1);  // the default, with nothing stored yet
  EXPECT_EQ(level["Config"], 1);
  EXPECT_EQ(level["IsPlay"], false);
  // An empty array and not null: the field is present before there is a track to describe.
  EXPECT_EQ(level["track"], Json::array());
  // Compares the whole object, so a field added to this section also fails until it is listed
  // here.
  EXPECT_EQ(dump["result"], (Json{{"resultCoin", 0}, {"resultKey", 0}, {"isUnlockNew", false}}));
  EXPECT_EQ(dump["chest"]["openBoxIndex"], Json::array());
  EXPECT_EQ(dump["widgets"]["unlock"]["CloseCountDown"], 0.0);

  // Both characters share these fields. What only one of them has, PerfectCountdown or Brain, is
  // checked after the loop.
  for (const char* who : {"runner", "rival"}) {
    const Json& runner = dump[who];
    for (const char* field :
         {"MoveDirection", "BasicSpeed", "SpeedRatio", "SpeedBouns", "isInGame", "IsRun", "IsLock",
          "NeedChange", "AimType", "NowType", "Speed", "position", "active", "animator"})
      EXPECT_TRUE(runner.contains(field)) << who << "." << field;
    EXPECT_TRUE(IsVector(runner["position"])) << who;
    EXPECT_TRUE(IsVector(runner["MoveDirection"])) << who;
    // Modes by name; a fresh object holds 0, which is Crawl, until its first reset.
    EXPECT_EQ(runner["NowType"], "Crawl") << who;
    EXPECT_TRUE(runner["animator"]["state"].is_string()) << who;
    EXPECT_TRUE(runner["animator"]["bools"].is_object()) << who;
  }
  EXPECT_TRUE(dump["runner"].contains("PerfectCountdown"));
  EXPECT_TRUE(dump["rival"].contains("Brain"));
  EXPECT_TRUE(dump["rival"].contains("BasicSillyTime"));
  EXPECT_TRUE(IsVector(dump["camera"]["position"]));
  EXPECT_EQ(dump["camera"]["isLerp"], false);
  EXPECT_TRUE(dump["prefs"].is_object());
  // No track, so no director yet; the runner is an actor from the start.
  EXPECT_EQ(dump["cutscene"]["directors"], Json::array());
  // Must stop the test on a wrong size, since the first element is read next.
  ASSERT_EQ(dump["cutscene"]["actors"].size(), 1u);
  EXPECT_EQ(dump["cutscene"]["actors"][0]["name"], "runner");
  EXPECT_EQ(dump["cutscene"]["actors"][0]["IsMoving"], false);
  EXPECT_TRUE(IsVector(dump["cutscene"]["actors"][0]["position"]));

  // Entries differ by what the object shows: a text, a slider value or an image fill is present
  // only where it is checked for here.
  const Json& ui = dump["ui"];
  EXPECT_EQ(ui["startGameBtn"]["interactable"], true);
  EXPECT_TRUE(ui["startGameBtn"].contains("sprite"));
  EXPECT_TRUE(ui["LevelText"]["text"].is_string());
  EXPECT_TRUE(ui["LevelSlide"].contains("value"));
  EXPECT_TRUE(ui["progressImage"].contains("fill"));
  EXPECT_EQ(ui["Buttons0"]["scale"], Json::array({1.0, 1.0, 1.0}));
  EXPECT_EQ(ui["PerfectHint"]["active"], false);
  EXPECT_FALSE(ui.contains("TestControl")) << "only objects with a UiRect are UI";

  const Json& home = dump["home"];
  EXPECT_EQ(home["itemType"], "None") << "the store is computed when first opened";
  EXPECT_EQ(home["page"], 1);
  EXPECT_EQ(home["costUnlockCoin"], 0);
  ASSERT_EQ(home["storeItem"].size(), 9u);
  EXPECT_EQ(home["storeItem"][8]["itemId"], 0);
  EXPECT_TRUE(home["storeItem"][8].contains("backGround"));  // null: the fixture has no art

  const Json& settings = dump["settings"];
  EXPECT_EQ(settings["open"], false);
  EXPECT_EQ(settings["mixer"],
            Json({{"Background", 20.0}, {"EffectSound", 20.0}, {"MasterSound", 20.0}}));
  EXPECT_EQ(settings["timeScale"], 1.0);
}

// A single Tick is enough: the mode turns from Crawl, the zero value, into Idle, and level 1
// brings its own buttons, skybox and label.
TEST_F(QaStateDump, TheFirstFrameResetsTheLevelAndTheDumpShowsIt) {
  app::GameSession& game = Start();
  game.Tick();
  const Json dump = StateDump::Capture(game);
  EXPECT_EQ(dump["frame"], 1);
  EXPECT_EQ(dump["runner"]["NowType"], "Idle");
  EXPECT_EQ(dump["rival"]["NowType"], "Idle");
  EXPECT_EQ(dump["rival"]["AimType"], "Run");
  EXPECT_EQ(dump["rival"]["active"], false);
  EXPECT_EQ(dump["level"]["Buttons"], Json::array({"Crawl", "Sneak"}));
  EXPECT_EQ(dump["level"]["skybox"], "evening");
  EXPECT_EQ(dump["ui"]["LevelText"]["text"], "Level1");
  EXPECT_EQ(dump["ui"]["startRoot"]["active"], true);
  EXPECT_EQ(dump["ui"]["GameUI"]["active"], false);
  EXPECT_EQ(dump["rival"]["Brain"], 0.2);
  EXPECT_EQ(dump["prefs"]["Gold"], 0);
}

TEST_F(QaStateDump, PrefsShowEveryKeyWithItsOwnType) {
  app::GameSession& game = Start();
  // Written straight to the store after Start, with no Tick in between, so the dump has to read
  // the store itself and not a copy made at a reset.
  hr::Preferences::SetInt("Level", 7);
  hr::Preferences::SetFloat("Master", 0.25f);
  hr::Preferences::SetFloat("Odd", 0.1f);
  // Kept as a value, because the captured dump is a temporary and a reference into it would not
  // outlive this statement.
  const Json prefs = StateDump::Capture(game)["prefs"];
  EXPECT_TRUE(prefs["Level"].is_number_integer());
  EXPECT_EQ(prefs["Level"], 7);
  EXPECT_TRUE(prefs["Master"].is_number_float());
  EXPECT_EQ(prefs["Master"], 0.25);
  EXPECT_EQ(prefs["Odd"], 0.1) << "floats read as written, not as 0.10000000149";
  // The level section follows the stored value at once too, without waiting for a frame.
  EXPECT_EQ(StateDump::Capture(game)["level"]["NowLevel"], 7);
}

TEST_F(QaStateDump, FloatsAreRoundedToWhatTheyMean) {
  app::GameSession& game = Start();
  // The first frame resets the level, so it has to pass before the fields are set, or the reset
  // could overwrite them.
  game.Tick();
  game.runner().SpeedBouns = 0.2f;
  // Negative zero would be printed as "-0.0", a difference in the text of two dumps that means
  // nothing in the game.
  game.runner().PerfectCountdown = -0.0f;
  game.runner().MoveDirection = {0.70710678f, 0.70710678f, 0.0f};
  const Json runner = StateDump::Capture(game)["runner"];
  // Compares text and not numbers: -0.0 equals 0.0 as a number, so only the text shows that the
  // sign is gone. In the vector, 0.70710678 is cut to five decimals, 0.70711.
  EXPECT_EQ(runner["SpeedBouns"].dump(), "0.2");
  EXPECT_EQ(runner["PerfectCountdown"].dump(), "0.0");
  EXPECT_EQ(runner["MoveDirection"].dump(), "[0.70711,0.70711,0.0]");
}

TEST_F(QaStateDump, ALineIsTheDumpWithFrameAndTimeFirst) {
  app::GameSession& game = Start();
  game.RunFrames(3);
  const Json dump = StateDump::Capture(game);
  const std::string line = StateDump::ToLine(dump);
  // Three frames of 1/60 s are 0.05 s, printed with three decimals as 0.050, so the start of a
  // line keeps a fixed form.
  EXPECT_THAT(line, StartsWith(R"({"frame":3,"time":0.050,"level":{)"));
  EXPECT_EQ(line.find('\n'), std::string::npos);
  // Reading the line back must give an equal dump, so the fixed format of the time may lose no
  // digit that the dump holds.
  EXPECT_EQ(Json::parse(line), dump);
}

}  // namespace
}  // namespace qa_test
