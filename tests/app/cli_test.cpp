// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "CliRun.h"
#include "app/GameSession.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "platform/storage/SaveFileReader.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "support/AppTestSupport.h"
#include "support/FileFaults.h"
#include "support/FullDevice.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Runs the command line inside the test process and checks its exit code, its two output streams
// and the save it leaves. Headless() gives a run the fixture resources and the test's own data
// folder, so runs within one test can build on each other's save. The failure tests first spoil a
// copy of the resources, the environment or the save folder, then look for a message that names
// the cause. The console log, the screen, the environment and the working folder belong to the
// whole process, so tests that change them have to put them back.
class CliTest : public ::testing::Test {
 protected:
  // Tests compare standard error word for word or count its lines, so the engine's log is kept out
  // of it.
  CliTest() { hr::Debug::SetConsoleEnabled(false); }
  ~CliTest() override { hr::Screen::Reset(); }

  // hushrun with these arguments, in this process.
  static Ran Run(std::vector<std::string> args) { return RunGame(std::move(args)); }
  // The extra arguments follow the fixed ones. To use other resources or leave out the data
  // folder, a test has to spell out its arguments itself.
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
  // Merely running frames already leaves a save file, and the two runs below start with it in
  // place.
  EXPECT_TRUE(std::filesystem::exists(data.path() / app::GameSession::kSaveFileName));
  EXPECT_EQ(Run(Headless({"--frames", "10", "--seed", "7"})).code, 0);
  EXPECT_EQ(Run(Headless()).code, 0);  // no frames: build the scene and exit
}

// One line at exit, for headless frames and a bot alike; nothing without the option.
TEST_F(CliTest, FrameStatsCountTheFramesAndTimeTheFirst) {
  const Ran frames = Run(Headless({"--frames", "12", "--frame-stats"}));
  EXPECT_EQ(frames.code, 0) << frames.err;
  // MatchesRegex has to match the whole text, so this also proves that nothing else was printed.
  // The 12 is the number given to --frames.
  EXPECT_THAT(frames.err, ::testing::MatchesRegex("hushrun: frame stats: 12 frames, median "
                                                  "[0-9.]+ ms, 99th percentile [0-9.]+ ms, first "
                                                  "frame [0-9.]+ s after the start\n"));
  // The bot's run has no frame count given to it, so only the wording and the single line are
  // checked.
  const Ran bot = Run(Headless({"--bot", "idle", "--frame-stats"}));
  EXPECT_EQ(bot.code, 0) << bot.err;
  EXPECT_THAT(bot.err, HasSubstr(" frames, median "));
  EXPECT_EQ(std::count(bot.err.begin(), bot.err.end(), '\n'), 1);
  EXPECT_EQ(Run(Headless({"--frames", "3"})).err, "");
}

TEST_F(CliTest, BadContentIsOneLineAndExitOne) {
  ResourcesCopy resources;
  // The entry has a StartPoint but no EndPoint, and the message must lead to it by file, index and
  // field.
  WriteFile(resources.levelTable(), R"({"Configs": [{"StartPoint": "Start"}]})");
  // Headless() would name the untouched fixture resources, so the arguments are written out with
  // the copy.
  const Ran ran = Run({"--headless", "--frames", "1", "--resources", resources.root().string(),
                       "--data-dir", data.path().string()});
  EXPECT_EQ(ran.code, 1);
  EXPECT_EQ(ran.err, "hushrun: " + resources.levelTable().generic_string() +
                         ": Configs[0].EndPoint: missing\n");
}

// A usage error names the program and what was wrong with the argument, and exits 2.
TEST_F(CliTest, BadArgumentsAreUsageErrors) {
  struct Row {
    std::vector<std::string> args;
    // The start of the message after the program's name; a row may stop early and leave the rest
    // of the wording open.
    std::string told;
  };
  // The seed 18446744073709551616 is 2 to the power of 64, one more than an unsigned 64-bit number
  // can hold. Zero levels are refused in the same words as text that is no number.
  const std::vector<Row> rows{
      {{"--headless", "--frames", "-3"}, "--frames: '-3' is not a whole number"},
      {{"--headless", "--frames", "many"}, "--frames: 'many' is not a whole number"},
      {{"--headless", "--seed", "-1"}, "--seed: '-1' is not a whole number"},
      {{"--headless", "--seed", "12x"}, "--seed: '12x' is not a whole number"},
      {{"--headless", "--seed", "18446744073709551616"}, "--seed: '18446744073709551616'"},
      {{"--headless", "--bot", "idle", "--levels", "0"}, "--levels: '0' is not a whole number"},
      {{"--headless", "--bot", "clever"}, "--bot: 'clever' is not one of perfect, human, idle"},
      {{"--headless", "--resources", (data.path() / "nowhere").string()}, "--resources: "},
      {{"--headless", "--no-such-option"}, "unrecognized option '--no-such-option'"},
      {{"--headless", "--ads", "sometimes"}, "--ads: "},
      {{"--bot-reward", "ads"}, "--bot-reward requires --bot"},
  };
  for (const Row& row : rows) {
    // On good resources, so that only the argument can be what is refused.
    std::vector<std::string> args = row.args;
    args.insert(args.end(),
                {"--resources", FixtureResources().string(), "--data-dir", data.path().string()});
    const Ran ran = Run(args);
    EXPECT_EQ(ran.code, 2) << row.told;
    EXPECT_THAT(ran.err, ::testing::StartsWith("hushrun: " + row.told));
    EXPECT_THAT(ran.err, HasSubstr("\nTry 'hushrun --help' for more information.\n"));
    EXPECT_LT(ran.err.size(), 200u) << "bounds a reader can read: " << ran.err;
  }
}

// Every option of --help is there with its argument's name, and the manual page
// (tests/install) lists the same ones.
TEST_F(CliTest, HelpNamesEachOptionsArgument) {
  const Ran ran = Run({"--help"});
  EXPECT_EQ(ran.code, 0);
  // The space after each argument name is part of the match: "--frames N " would not be found in
  // "--frames NUMBER".
  for (const char* term : {"--frames N ", "--seed N ", "--data-dir DIR ", "--resources DIR ",
                           "--bot BOT ", "--script FILE ", "--trace FILE ", "--record FILE ",
                           "--replay FILE ", "--out DIR ", "--levels N ", "--runs N "})
    EXPECT_THAT(ran.out, HasSubstr(term));
  // The version macro is a string literal joined to its neighbours, so the whole output is
  // compared, line end included.
  EXPECT_EQ(Run({"--version"}).out, "hushrun " HR_GAME_VERSION "\n");
}

// The environment's variables for one test, put back as they were afterwards.
class Environment final {
 public:
  // A null value removes the variable. The old value is copied before the change, because the
  // pointer from getenv may not survive a setenv.
  void Set(const char* name, const char* value) {
    const char* was = std::getenv(name);
    saved_.push_back({name, was ? std::optional<std::string>(was) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~Environment() {
    // Undone from the last change to the first, so a name set twice gets its first value back. If
    // HOME was /a and is set to /b and then /c, the saved values are /a and /b; /b is restored
    // first and /a last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
  }

 private:
  // An empty optional means the variable was not set, which differs from being set to an empty
  // string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Without a data home by the base-directory rules the save would land under the working
// folder, a different one from each place the game is started: it asks for --data-dir instead.
TEST_F(CliTest, WithoutADataHomeTheGameAsksForDataDir) {
  // The working folder is shared by the whole process, so it is remembered here and restored at
  // the end for the tests that follow.
  const std::filesystem::path before = std::filesystem::current_path();
  // A folder of its own, apart from the data folder: the run with --data-dir below writes its save
  // there, and this one must still be empty on the second pass.
  const std::filesystem::path started = data.path() / "started-here";
  std::filesystem::create_directories(started);
  std::filesystem::current_path(started);
  // Null leaves XDG_DATA_HOME unset. The base-directory rules have a relative path ignored, so
  // both passes must end the same way. The cast gives the two list elements one type.
  for (const char* dataHome : {static_cast<const char*>(nullptr), "relative/data"}) {
    SCOPED_TRACE(dataHome ? dataHome : "unset");
    // Made anew in each pass, so the variables are back to their old values before the next pass
    // changes them.
    Environment environment;
    environment.Set("HOME", nullptr);
    environment.Set("XDG_DATA_HOME", dataHome);
    hr::Screen::Reset();
    // Headless() can't be used here, since it adds the --data-dir whose absence is being tested.
    const Ran ran =
        Run({"--headless", "--frames", "1", "--resources", FixtureResources().string()});
    EXPECT_EQ(ran.code, 1);
    EXPECT_THAT(ran.err, ::testing::StartsWith("hushrun: no folder for the save"));
    EXPECT_THAT(ran.err, HasSubstr("--data-dir DIR"));
    EXPECT_TRUE(std::filesystem::is_empty(started)) << "nothing written under ./";
    // Named, it plays.
    EXPECT_EQ(Run(Headless({"--frames", "1"})).code, 0);
  }
  std::filesystem::current_path(before);
  hr::Screen::Reset();
}

TEST_F(CliTest, QaFilesThatCannotServeAreRefusedWithExitTwo) {
  const auto script = data.path() / "frames.jsonl";
  // A good script, so that in the rows with a trace only the trace can be at fault.
  WriteFile(script, "{\"cmd\":\"frames\",\"n\":3}\n");
  const std::string folder = data.path().string();
  struct Row {
    std::vector<std::string> args;
    std::string told;
  };
  // /dev/zero never ends, so it must be refused before anything tries to read it whole. The last
  // row fails because the trace's parent folder doesn't exist.
  std::vector<Row> rows{
      {{"--script", folder}, folder + ": is a folder, not a script"},
      {{"--script", "/dev/zero"}, "/dev/zero: is a device, not a script"},
      {{"--script", script.string(), "--trace", folder}, folder + ": cannot write the trace"},
      {{"--script", script.string(), "--trace", folder + "/no/such/trace"},
       folder + "/no/such/trace: cannot write the trace"},
  };
  // /dev/full can be opened, but every write to it fails for lack of space. It therefore tests the
  // failure while writing, where the rows above fail on opening. A machine without the device just
  // runs fewer rows.
  if (hr::test::HaveFullDevice())
    rows.push_back({{"--script", script.string(), "--trace", "/dev/full"},
                    "/dev/full: the trace could not be written in full"});
  for (const Row& row : rows) {
    const Ran ran = Run(Headless(row.args));
    EXPECT_EQ(ran.code, 2) << row.told;
    EXPECT_THAT(ran.err, HasSubstr("hushrun: " + row.told));
    // One line only: unlike the usage errors, which share this exit code, these carry no hint to
    // try --help.
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  }
}

TEST_F(CliTest, NoDisplaySuggestsHeadless) {
  // The dummy video driver has no OpenGL, as a server without a display has none.
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // Copied because the setenv below may make the pointer from getenv invalid.
  const std::string saved = previous ? previous : "";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Leaves out --headless, so the game has to try for a real window.
  const Ran ran = Run({"--frames", "1", "--resources", FixtureResources().string(), "--data-dir",
                       data.path().string()});
  // Whether it was set at all is read from the pointer, not the copy, so a variable that was unset
  // is removed rather than left empty.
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
  // Entries of another type are passed over, so a float such as Master is not in the map, and at()
  // throws for it as for a missing key.
  for (const auto& entry : hr::SaveFileReader::Read(file).entries)
    if (const auto* i = std::get_if<std::int32_t>(&entry.value)) values[entry.key] = *i;
  return values;
}

int Count(const std::string& text, const std::string& piece) {
  int count = 0;
  // The search goes on one character after each find, so overlapping pieces count: "aa" is found
  // twice in "aaa".
  for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
  return count;
}

TEST_F(CliTest, MissingAndBrokenAssetsAreListedByTheCheckAndOnlyWarnedAboutInPlay) {
  // The untouched fixture passes the check, so the complaints below can come only from the damage
  // done to the copy.
  EXPECT_EQ(Run({"--check-content", "--resources", FixtureResources().string()}).code, 0);
  ResourcesCopy resources;
  // One asset is gone and one is there but can't be decoded; the two are told in different words.
  std::filesystem::remove(resources.root() / "Sound" / "Coin.wav");
  WriteFile(resources.root() / "Texture" / "Rope.svg", "not a picture");
  const std::vector<std::string> expected{
      "hushrun: missing asset Sound/Coin: no " + (resources.root() / "Sound/Coin.wav").string(),
      "hushrun: unreadable asset Texture/Rope: " +
          (resources.root() / "Texture/Rope.svg").string() + " does not read as a sprite"};

  const Ran checked = Run({"--check-content", "--resources", resources.root().string()});
  EXPECT_EQ(checked.code, 1);
  // Compared whole, so the order of the two lines is fixed and no third complaint may appear.
  EXPECT_EQ(checked.err, expected[0] + "\n" + expected[1] + "\n");

  // The same broken resources in play: each problem becomes a warning and the exit code stays
  // zero.
  const Ran played = Run({"--headless", "--frames", "10", "--resources", resources.root().string(),
                          "--data-dir", data.path().string()});
  EXPECT_EQ(played.code, 0);
  EXPECT_THAT(played.err, HasSubstr("hushrun: warning: missing asset Sound/Coin"));
  EXPECT_THAT(played.err, HasSubstr("hushrun: warning: unreadable asset Texture/Rope"));
  EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 2) << played.err;
}

// A config that the game refuses once left every advertisement unable to load without a word.
TEST_F(CliTest, ARefusedAdsConfigIsToldOnceAndTheGamePlaysOn) {
  const std::string folder = data.path().string();
  const std::string typed = (data.path() / "typed.json").string();
  // Valid JSON with one value of the wrong type: "rewarded" is a number, while the other two are
  // strings.
  WriteFile(typed, R"({"rewarded":7,"interstitial":"i","banner":"b"})");
  // Each pair is the path to use as the config and the start of the reason told after that path.
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "is a device"},
      {folder, "is a folder"},
      {typed, "\"rewarded\" must be a non-empty string"},
  };
  for (const auto& [config, why] : cases) {
    SCOPED_TRACE(config);
    ::setenv("HUSHRUN_ADS_CONFIG", config.c_str(), 1);
    // The three runs share one data folder, so a later one goes on from the save of the one
    // before. That is why only the win is checked below, not the level.
    const Ran ran = Run(Headless({"--bot", "perfect"}));
    ::unsetenv("HUSHRUN_ADS_CONFIG");
    EXPECT_EQ(ran.code, 0);
    EXPECT_THAT(ran.err, HasSubstr("hushrun: warning: " + config + ": " + why));
    EXPECT_THAT(ran.err, HasSubstr("no advertisement can load this time"));
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    EXPECT_THAT(ran.out, HasSubstr("result=won"));
  }
}

// The check once said "content complete" with whole folders of sprites gone, a picture that
// did not decode (the only word of it libpng's "IHDR: CRC error", naming no file) and a
// material that nothing defines; the game then drew blank white buttons.
TEST_F(CliTest, TheCheckFindsEveryAssetTheScreensLoadAndEveryMaterialTheContentNames) {
  ResourcesCopy resources;
  // Whole folders go, but the list below names just one asset from each as a sample.
  for (const char* folder : {"Textures/NewUI", "Textures/Caps"})
    std::filesystem::remove_all(resources.root() / folder);
  const auto icon = resources.root() / "Texture" / "AppIcon.png";
  std::string png = ReadFile(icon);
  // A PNG starts with 8 bytes of signature, 4 of chunk length and 4 of chunk type, then 4 of
  // width, so byte 20 is the first byte of the height. The XOR is sure to change it, while the
  // stored checksum stays as it was.
  png[20] = static_cast<char>(png[20] ^ 0x5a);  // inside the header chunk: its CRC fails
  WriteFile(icon, png);
  std::string crawl = ReadFile(resources.section("Crawl_1"));
  // The long search text picks the entry that closes the list just before "zones". Only its first
  // 18 characters, the key with "wall", are replaced. If the section file is laid out differently,
  // find returns npos and replace throws, so the test can't pass without the damage.
  crawl.replace(crawl.find("\"material\": \"wall\"}\n  ],\n  \"zones\""), 18,
                "\"material\": \"wal\"");
  WriteFile(resources.section("Crawl_1"), crawl);
  const std::string r = resources.root().string() + "/";
  const std::vector<std::string> told{
      "hushrun: missing asset Textures/NewUI/Gem: no " + r + "Textures/NewUI/Gem.png",
      "hushrun: missing asset Textures/Caps/Skin_201: no " + r + "Textures/Caps/Skin_201.png",
      "hushrun: unreadable asset Texture/AppIcon: " + r +
          "Texture/AppIcon.png does not read as a texture",
      "hushrun: " + resources.section("Crawl_1").generic_string() +
          ": unknown material \"wal\": no entry gives it a colour",
  };

  const Ran checked = Run({"--check-content", "--resources", resources.root().string()});
  EXPECT_EQ(checked.code, 1);
  // Looked up one by one, since the emptied folders may bring further complaints and the order
  // doesn't matter here.
  for (const std::string& line : told) EXPECT_THAT(checked.err, HasSubstr(line));
  EXPECT_THAT(checked.err, Not(HasSubstr("libpng"))) << "every complaint names its file";
  EXPECT_EQ(Count(checked.out, "content complete"), 0);

  const Ran played = Run({"--headless", "--frames", "10", "--resources", resources.root().string(),
                          "--data-dir", data.path().string()});
  EXPECT_EQ(played.code, 0);
  // The colon ends the asset's name, so a longer name with the same beginning isn't counted. Both
  // wordings are added up: an asset told once as missing and again as unreadable would give 2 and
  // fail.
  for (const char* asset : {"Textures/NewUI/Gem:", "Textures/Caps/Skin_201:", "Texture/AppIcon:"})
    EXPECT_EQ(
        Count(played.err, std::string("hushrun: warning: ") + "missing asset " + asset) +
            Count(played.err, std::string("hushrun: warning: ") + "unreadable asset " + asset),
        1)
        << asset << " is told once at start";
  EXPECT_THAT(played.err, Not(HasSubstr("libpng")));
}

TEST_F(CliTest, ADamagedSaveIsToldOnceAndPlayStartsAfresh) {
  const auto save = data.path() / app::GameSession::kSaveFileName;
  // An SQLite file begins with a fixed header text, so 4096 times the letter x can't be read as
  // one.
  WriteFile(save, std::string(4096, 'x'));
  hr::Debug::SetConsoleEnabled(true);  // the engine log must not tell it a second time
  const Ran ran = Run(Headless({"--frames", "1"}));
  hr::Debug::SetConsoleEnabled(false);
  EXPECT_EQ(ran.code, 0);
  EXPECT_EQ(Count(ran.err, "was damaged"), 1) << ran.err;
  // The notice must also give the name under which the damaged file was put aside. What follows
  // ".damaged-" is left open.
  EXPECT_EQ(Count(ran.err, save.string() + ".damaged-"), 1) << ran.err;
}

// Each fault once let a run print nothing and exit 0 with its wins unsaved, or (a read-only
// folder, a full disk at start) ignore a readable save and start again from level 1.
TEST_F(CliTest, ASaveThatCannotBeWrittenIsPlayedOnToldOnceAndTheRunFails) {
  using Faults = hr::test::FileFaults;
  using Folder = std::filesystem::path;
  // Each case goes through the same steps: prepare the empty folder, play once to get a save,
  // inflict the fault, play again, repair, and read the save back.
  struct Case {
    // Also the name of the case's folder. The texts in told spell that folder out again, so both
    // must change together.
    const char* name;
    std::function<bool(Faults&, const Folder&)> prepare;  // the empty save folder
    std::function<bool(Faults&, const Folder&)> inflict;  // once the save is written
    // Takes the fault away again before the save is read back.
    std::function<void(Faults&, const Folder&)> repair;
    std::string told;  // after "Progress can't be saved: "
  };
  // Answers true because false means that the fault can't be made on this machine.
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
         // The small disk, 262144 bytes, has to be there before the first run, because the save
         // must lie on the disk that is filled up later.
         return faults.MountTinyDisk(folder, 256 * 1024);
       },
       [](Faults&, const Folder& folder) {
         // Filled only after the first run has stored its save; before that there would be no
         // progress to go on from.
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
    // GTEST_SKIP leaves the whole test, so the cases after this one aren't run either.
    if (!c.prepare(faults, folder)) GTEST_SKIP() << faults.skipReason();
    const std::vector<std::string> play{"--headless", "--resources",   FixtureResources().string(),
                                        "--data-dir", folder.string(), "--bot",
                                        "perfect"};
    // This run wins level 1 and stores Level 2. The rest relies on that save, hence ASSERT.
    ASSERT_EQ(Run(play).code, 0);
    if (!c.inflict(faults, folder)) GTEST_SKIP() << faults.skipReason();

    std::vector<std::string> two = play;
    // Two levels give more than one win to store, so a notice repeated for every win would show up
    // in the count below.
    two.insert(two.end(), {"--levels", "2"});
    const Ran ran = Run(two);
    EXPECT_EQ(ran.code, 1);
    const std::string told = "hushrun: Progress can't be saved: " + c.told;
    EXPECT_THAT(ran.err, HasSubstr(told));
    EXPECT_EQ(Count(ran.err, "Progress can't be saved"), 1) << "once, not for every win";
    EXPECT_THAT(ran.err, HasSubstr("hushrun: the progress of this run was not saved"));
    // Starting at level 2 proves that the save was still read though it couldn't be written. The
    // space keeps level 20 and the like from matching.
    EXPECT_THAT(ran.out, HasSubstr("level=2 ")) << "played on from the save";
    c.repair(faults, folder);
    // Had a win of the second run been stored, Level would have moved past 2.
    EXPECT_EQ(SavedInts(folder / file)["Level"], 2) << "the save is the one the run started from";
  }
}

// Values the game could never have stored: each once overflowed when raised, played the
// table's entry 0 or went into the mixer as it was; now each is named, dropped with the file
// kept aside, and the rest kept. What the game allows (coins below zero, progress past 100)
// stays as it is.
TEST_F(CliTest, OutOfRangeValuesInTheSaveAreDroppedAndTheRestKept) {
  constexpr int kIntMax = std::numeric_limits<std::int32_t>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  struct Case {
    const char* key;
    // The type held here decides whether the value is stored as an integer or as a float.
    std::variant<int, float> value;
    const char* shown;  // in the notice
  };
  const Case cases[] = {
      {"Level", kIntMax, "Level 2147483647"},
      {"Level", 0, "Level 0"},
      {"Level", -5, "Level -5"},
      {"Progress", kIntMax, "Progress 2147483647"},
      {"Gold", kIntMax, "Gold 2147483647"},
      {"Master", std::numeric_limits<float>::quiet_NaN(), "Master nan, not a finite number"},
      {"Master", kInfinity, "Master inf, not a finite number"},
      {"Master", -kInfinity, "Master -inf, not a finite number"},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A numbered folder for each case, so that none starts from the save another has left.
    const auto folder = data.path() / std::to_string(row++);
    const auto save = folder / app::GameSession::kSaveFileName;
    std::filesystem::create_directories(folder);
    {
      // The inner block ends the store's life before the game opens the same file.
      auto store = hr::SqlitePrefsStore::Open(save).store;
      // Unusual but allowed values that must survive. In the two cases where c.key or its
      // neighbour is dropped, these show what is kept; the Progress case writes over this 140 with
      // its own value.
      store->SetInt("Progress", 140);
      store->SetInt("Play_Coin", -50);
      if (const int* i = std::get_if<int>(&c.value))
        store->SetInt(c.key, *i);
      else
        store->SetFloat(c.key, std::get<float>(c.value));
    }
    const Ran ran = Run({"--headless", "--resources", FixtureResources().string(), "--data-dir",
                         folder.string(), "--bot", "perfect"});
    EXPECT_EQ(ran.code, 0) << ran.err;
    // The bracket right before the text means that the bad value must be the first one named.
    EXPECT_THAT(ran.err,
                HasSubstr("held values outside the game's range (" + std::string(c.shown)));
    EXPECT_THAT(ran.out, HasSubstr("level=1 ")) << "the first level, not entry 0";
    const auto saved = SavedInts(save);
    // Winning level 1 moves the save on to level 2, whether Level was dropped or never stored.
    EXPECT_EQ(saved.at("Level"), 2);
    EXPECT_GE(saved.at("Play_Coin"), -50) << "the coins, below zero, are kept and earn on";
    // With the check above, this says that the run earned from 0 to 99 coins on top of the -50.
    EXPECT_LT(saved.at("Play_Coin"), 50);
    // The win adds 20. The kept 140 becomes 160, while a dropped Progress starts again from 0 and
    // ends at 20.
    EXPECT_EQ(saved.at("Progress"), std::string(c.key) == "Progress" ? 20 : 160)
        << "progress past 100 is kept and rises on";
    const auto kept = hr::SaveFileReader::Read(save).entries;
    // Searched for in the raw entries because SavedInts() leaves floats out.
    const auto master = std::find_if(kept.begin(), kept.end(),
                                     [](const auto& entry) { return entry.key == "Master"; });
    // ASSERT, since the iterator is dereferenced next. Master must be in the save in every case,
    // even where the test never stored it.
    ASSERT_NE(master, kept.end());
    EXPECT_EQ(std::get<float>(master->value), 100.0f) << "the slider's own default";
  }
}

}  // namespace
}  // namespace app_test
