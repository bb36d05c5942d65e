// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/GameSession.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "platform/storage/SaveFileReader.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "support/AppTestSupport.h"
#include "support/FileFaults.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

struct Ran {
  int code = 0;
  std::string err;
  std::string out;
};

class CliTest : public ::testing::Test {
 protected:
  CliTest() { hr::Debug::SetConsoleEnabled(false); }
  ~CliTest() override { hr::Screen::Reset(); }

  // hushrun with these arguments, in this process.
  static Ran Run(std::vector<std::string> args) {
    args.insert(args.begin(), "hushrun");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const int code = app::RunCli(static_cast<int>(argv.size()), argv.data());
    std::string out = ::testing::internal::GetCapturedStdout();
    return {code, ::testing::internal::GetCapturedStderr(), std::move(out)};
  }
  std::vector<std::string> Headless(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{"--headless", "--resources", FixtureResources().string(),
                                  "--data-dir", data.path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  TempDir data;
};

TEST_F(CliTest, HeadlessFramesRunAndExitZero) {
  const Ran ran = Run(Headless({"--frames", "10"}));
  EXPECT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_TRUE(std::filesystem::exists(data.path() / app::GameSession::kSaveFileName));
  EXPECT_EQ(Run(Headless({"--frames", "10", "--seed", "7"})).code, 0);
  EXPECT_EQ(Run(Headless()).code, 0);  // no frames: build the scene and exit
}

// One line at exit, for headless frames and a bot alike; nothing without the option.
TEST_F(CliTest, FrameStatsCountTheFramesAndTimeTheFirst) {
  const Ran frames = Run(Headless({"--frames", "12", "--frame-stats"}));
  EXPECT_EQ(frames.code, 0) << frames.err;
  EXPECT_THAT(frames.err, ::testing::MatchesRegex("hushrun: frame stats: 12 frames, median "
                                                  "[0-9.]+ ms, 99th percentile [0-9.]+ ms, first "
                                                  "frame [0-9.]+ s after the start\n"));
  const Ran bot = Run(Headless({"--bot", "idle", "--frame-stats"}));
  EXPECT_EQ(bot.code, 0) << bot.err;
  EXPECT_THAT(bot.err, HasSubstr(" frames, median "));
  EXPECT_EQ(std::count(bot.err.begin(), bot.err.end(), '\n'), 1);
  EXPECT_EQ(Run(Headless({"--frames", "3"})).err, "");
}

TEST_F(CliTest, BadContentIsOneLineAndExitOne) {
  ResourcesCopy resources;
  WriteFile(resources.levelTable(), R"({"Configs": [{"StartPoint": "Start"}]})");
  const Ran ran = Run({"--headless", "--frames", "1", "--resources", resources.root().string(),
                       "--data-dir", data.path().string()});
  EXPECT_EQ(ran.code, 1);
  EXPECT_EQ(ran.err, "hushrun: " + resources.levelTable().generic_string() +
                         ": Configs[0].EndPoint: missing\n");
}

TEST_F(CliTest, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> rows{
      {"--headless", "--frames", "-3"},
      {"--headless", "--frames", "many"},
      {"--headless", "--seed", "-1"},
      {"--headless", "--seed", "12x"},
      {"--headless", "--seed", "18446744073709551616"},
      {"--headless", "--bot", "idle", "--levels", "0"},
      {"--headless", "--resources", (data.path() / "nowhere").string()},
      {"--headless", "--no-such-option"},
  };
  for (const auto& row : rows) {
    // On good resources, so that only the argument can be what is refused.
    std::vector<std::string> args = row;
    args.insert(args.end(),
                {"--resources", FixtureResources().string(), "--data-dir", data.path().string()});
    const Ran ran = Run(args);
    EXPECT_NE(ran.code, 0) << row.back();
    EXPECT_NE(ran.err, "") << row.back();
    EXPECT_LT(ran.err.size(), 200u) << "bounds a reader can read: " << ran.err;
  }
}

TEST_F(CliTest, QaFilesThatCannotServeAreRefusedWithExitTwo) {
  const auto script = data.path() / "frames.jsonl";
  WriteFile(script, "{\"cmd\":\"frames\",\"n\":3}\n");
  const std::string folder = data.path().string();
  struct Row {
    std::vector<std::string> args;
    std::string told;
  };
  std::vector<Row> rows{
      {{"--script", folder}, folder + ": is a folder, not a script"},
      {{"--script", "/dev/zero"}, "/dev/zero: is a device, not a script"},
      {{"--script", script.string(), "--trace", folder}, folder + ": cannot write the trace"},
      {{"--script", script.string(), "--trace", folder + "/no/such/trace"},
       folder + "/no/such/trace: cannot write the trace"},
  };
  if (std::filesystem::exists("/dev/full"))
    rows.push_back({{"--script", script.string(), "--trace", "/dev/full"},
                    "/dev/full: the trace could not be written in full"});
  for (const Row& row : rows) {
    const Ran ran = Run(Headless(row.args));
    EXPECT_EQ(ran.code, 2) << row.told;
    EXPECT_THAT(ran.err, HasSubstr("hushrun: " + row.told));
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  }
}

TEST_F(CliTest, NoDisplaySuggestsHeadless) {
  // The dummy video driver has no OpenGL, as a server without a display has none.
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous ? previous : "";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  const Ran ran = Run({"--frames", "1", "--resources", FixtureResources().string(), "--data-dir",
                       data.path().string()});
  if (previous)
    ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    ::unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(ran.code, 1);
  EXPECT_THAT(ran.err, HasSubstr("hushrun: "));
  EXPECT_THAT(ran.err, HasSubstr("try --headless"));
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1);
}

// The save as a fresh run of the game reads it back, by key.
std::map<std::string, int> SavedInts(const std::filesystem::path& file) {
  std::map<std::string, int> values;
  for (const auto& entry : hr::SaveFileReader::Read(file).entries)
    if (const auto* i = std::get_if<std::int32_t>(&entry.value)) values[entry.key] = *i;
  return values;
}

int Count(const std::string& text, const std::string& piece) {
  int count = 0;
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST_F(CliTest, MissingAndBrokenAssetsAreListedByTheCheckAndOnlyWarnedAboutInPlay) {
  EXPECT_EQ(Run({"--check-content", "--resources", FixtureResources().string()}).code, 0);
  ResourcesCopy resources;
  std::filesystem::remove(resources.root() / "Sound" / "Coin.wav");
  WriteFile(resources.root() / "Texture" / "Rope.svg", "not a picture");
  const std::vector<std::string> expected{
      "hushrun: missing asset Sound/Coin: no " + (resources.root() / "Sound/Coin.wav").string(),
      "hushrun: unreadable asset Texture/Rope: " +
          (resources.root() / "Texture/Rope.svg").string() + " does not read as a sprite"};

  const Ran checked = Run({"--check-content", "--resources", resources.root().string()});
  EXPECT_EQ(checked.code, 1);
  EXPECT_EQ(checked.err, expected[0] + "\n" + expected[1] + "\n");

  const Ran played = Run({"--headless", "--frames", "10", "--resources", resources.root().string(),
                          "--data-dir", data.path().string()});
  EXPECT_EQ(played.code, 0);
  EXPECT_THAT(played.err, HasSubstr("hushrun: warning: missing asset Sound/Coin"));
  EXPECT_THAT(played.err, HasSubstr("hushrun: warning: unreadable asset Texture/Rope"));
  EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 2) << played.err;
}

TEST_F(CliTest, ADamagedSaveIsToldOnceAndPlayStartsAfresh) {
  const auto save = data.path() / app::GameSession::kSaveFileName;
  WriteFile(save, std::string(4096, 'x'));
  hr::Debug::SetConsoleEnabled(true);  // the engine log must not tell it a second time
  const Ran ran = Run(Headless({"--frames", "1"}));
  hr::Debug::SetConsoleEnabled(false);
  EXPECT_EQ(ran.code, 0);
  EXPECT_EQ(Count(ran.err, "was damaged"), 1) << ran.err;
  EXPECT_EQ(Count(ran.err, save.string() + ".damaged-"), 1) << ran.err;
}

// Each fault once let a run print nothing and exit 0 with its wins unsaved, or (a read-only
// folder, a full disk at start) ignore a readable save and start again from level 1.
TEST_F(CliTest, ASaveThatCannotBeWrittenIsPlayedOnToldOnceAndTheRunFails) {
  using Faults = hr::test::FileFaults;
  using Folder = std::filesystem::path;
  struct Case {
    const char* name;
    std::function<bool(Faults&, const Folder&)> prepare;  // the empty save folder
    std::function<bool(Faults&, const Folder&)> inflict;  // once the save is written
    std::function<void(Faults&, const Folder&)> repair;
    std::string told;  // after "Progress can't be saved: "
  };
  const auto nothing = [](Faults&, const Folder&) { return true; };
  const auto writable = [](Faults& faults, const Folder&) { faults.Restore(); };
  const std::string file = app::GameSession::kSaveFileName;
  const Case cases[] = {
      {"read-only-folder", nothing,
       [](Faults& faults, const Folder& folder) { return faults.MakeReadOnly(folder); }, writable,
       "the save folder " + (data.path() / "read-only-folder").string() + " cannot be written"},
      {"read-only-file", nothing,
       [&](Faults& faults, const Folder& folder) { return faults.MakeReadOnly(folder / file); },
       writable,
       "the save file " + (data.path() / "read-only-file" / file).string() + " is read-only"},
      {"full-disk",
       [](Faults& faults, const Folder& folder) {
         return faults.MountTinyDisk(folder, 256 * 1024);
       },
       [](Faults&, const Folder& folder) {
         Faults::FillDisk(folder);
         return true;
       },
       [](Faults&, const Folder& folder) { std::filesystem::remove(folder / "filler"); },
       "the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Folder folder = data.path() / c.name;
    std::filesystem::create_directories(folder);
    Faults faults;
    if (!c.prepare(faults, folder)) GTEST_SKIP() << faults.skipReason();
    const std::vector<std::string> play{"--headless", "--resources",   FixtureResources().string(),
                                        "--data-dir", folder.string(), "--bot",
                                        "perfect"};
    ASSERT_EQ(Run(play).code, 0);
    if (!c.inflict(faults, folder)) GTEST_SKIP() << faults.skipReason();

    std::vector<std::string> two = play;
    two.insert(two.end(), {"--levels", "2"});
    const Ran ran = Run(two);
    EXPECT_EQ(ran.code, 1);
    const std::string told = "hushrun: Progress can't be saved: " + c.told;
    EXPECT_THAT(ran.err, HasSubstr(told));
    EXPECT_EQ(Count(ran.err, "Progress can't be saved"), 1) << "once, not for every win";
    EXPECT_THAT(ran.err, HasSubstr("hushrun: the progress of this run was not saved"));
    EXPECT_THAT(ran.out, HasSubstr("level=2 ")) << "played on from the save";
    c.repair(faults, folder);
    EXPECT_EQ(SavedInts(folder / file)["Level"], 2) << "the save is the one the run started from";
  }
}

// Values the game could never have stored: each once overflowed when raised or played the
// table's entry 0; now each is named, dropped with the file kept aside, and the rest kept.
TEST_F(CliTest, OutOfRangeValuesInTheSaveAreDroppedAndTheRestKept) {
  constexpr int kIntMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* key;
    int value;
    int level;  // stored after one win
  };
  const Case cases[] = {
      {"Level", kIntMax, 2},    {"Level", 0, 2},      {"Level", -5, 2},
      {"Progress", kIntMax, 2}, {"Gold", kIntMax, 2},
  };
  for (const Case& c : cases) {
    const std::string shown = std::string(c.key) + " " + std::to_string(c.value);
    SCOPED_TRACE(shown);
    const auto folder = data.path() / (std::string(c.key) + std::to_string(c.value));
    const auto save = folder / app::GameSession::kSaveFileName;
    std::filesystem::create_directories(folder);
    {
      auto store = hr::SqlitePrefsStore::Open(save).store;
      store->SetInt(c.key, c.value);
      store->SetInt("Play_Coin", 50);
    }
    const Ran ran = Run({"--headless", "--resources", FixtureResources().string(), "--data-dir",
                         folder.string(), "--bot", "perfect"});
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_THAT(ran.err, HasSubstr("held values outside the game's range (" + shown));
    EXPECT_THAT(ran.out, HasSubstr("level=1 ")) << "the first level, not entry 0";
    const auto saved = SavedInts(save);
    EXPECT_EQ(saved.at("Level"), c.level);
    EXPECT_EQ(saved.at("Play_Coin"), 50);
  }
}

}  // namespace
}  // namespace app_test
