// SPDX-License-Identifier: MIT
// Recorded window sessions replayed headless, and the replays the game refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CliRun.h"
#include "app/GameSession.h"
#include "app/WindowLoop.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/Screen.h"
#include "platform/sdk/SdkAnswers.h"
#include "platform/storage/ContentHash.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "qa/BotPlayer.h"
#include "qa/ScriptPointer.h"
#include "qa/Trace.h"
#include "qa/replay/ReplayFile.h"
#include "qa/replay/ReplayRecorder.h"
#include "support/AppTestSupport.h"
#include "support/FullDevice.h"
#include "support/PinGlDriver.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

constexpr int kWindowFrames = 150;  // some 2.5 s at 60 frames a second: a start and a press
constexpr std::uint64_t kSeed = 7;

// The pinned content the QA scripts play, whose level 2 offers the bot rope and crawl.
std::filesystem::path PinnedResources() {
  return std::filesystem::path(HR_SOURCE_DIR) / "tests" / "scripts" / "resources";
}

// What a run says on stderr beyond the warnings about the screens' art, which the pinned
// content leaves out.
std::string WithoutAssetWarnings(const std::string& err) {
  std::string kept;
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("hushrun: warning: missing asset ")) kept += line + '\n';
  return kept;
}

// The driver that gives a GL context without a display, for as long as it lives.
class OffscreenVideo final {
 public:
  OffscreenVideo() {
    if (const char* value = std::getenv("SDL_VIDEODRIVER")) previous_ = value;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  ~OffscreenVideo() {
    if (previous_)
      ::setenv("SDL_VIDEODRIVER", previous_->c_str(), 1);
    else
      ::unsetenv("SDL_VIDEODRIVER");
  }

 private:
  std::optional<std::string> previous_;
};

// Opens a window once, to load the GL driver and keep it loaded for the sanitizers (see
// PinGlDriver) before a window is made where the test cannot reach it. Empty, or why there is
// no GL here.
std::string LoadGlDriver() {
  const OffscreenVideo video;
  hr::DesktopWindow window;
  std::string error = window.Open();
  if (error.empty()) hr::test::PinGlDriver();
  return error;
}

// The lines of a trace up to and with frame `last`.
std::string TraceUpTo(const std::string& trace, std::int64_t last) {
  std::istringstream in(trace);
  std::string kept, line;
  const std::regex frame(R"(^\{"frame":(\d+),)");
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_search(line, m, frame) && std::stoll(m[1]) <= last) kept += line + '\n';
  }
  return kept;
}

// The recording with its frames rewritten by `edit` and a checksum to match, as a tool that
// knows the format could write it.
std::string Rewritten(const std::string& recording, void (*edit)(ReplayFile&)) {
  ReplayFile replay = *ReplayFile::Parse(recording, "edited").replay;
  edit(replay);
  std::string text = ReplayFile::HeaderLine(replay.header);
  std::uint64_t sum = ReplayFile::kSumSeed;
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    const std::string line =
        ReplayFile::FrameLine(static_cast<std::int64_t>(i) + 1, replay.frames[i]);
    sum = ReplayFile::FrameSum(sum, line);
    text += line;
  }
  return text + ReplayFile::EndLine(static_cast<std::int64_t>(replay.frames.size()), sum);
}

// One window session, recorded once for the suite: a perfect bot plays level 2 of a save,
// pressing through the window's own input queue at the window's measured frame times.
class WindowReplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    hr::Debug::SetConsoleEnabled(false);
    const OffscreenVideo video;
    app::GameOptions options;
    options.headless = false;
    options.memoryPrefs = true;
    options.resourcesRoot = PinnedResources();
    options.seed = kSeed;
    // What the phone's stand-ins answer while the session is made belongs in the header.
    std::vector<hr::SdkAnswers::Answer> startup;
    hr::SdkAnswers::Record([&](const hr::SdkAnswers::Answer& a) { startup.push_back(a); });
    app::GameSession::Created created = app::GameSession::Create(options);
    if (!created.session) {
      skip_ = new std::string(created.error);
      return;
    }
    hr::test::PinGlDriver();
    app::GameSession& session = *created.session;
    hr::Preferences::SetInt("Level", 2);
    std::ostringstream file, traced, err;
    {
      Trace trace(session, &traced);
      ReplayRecorder recorder(
          trace, file, err, "window.replay",
          {std::string(ReplayFile::GameVersion()), *hr::ContentHash::Of(PinnedResources()).hash,
           kSeed, glm::ivec2{hr::Screen::width(), hr::Screen::height()},
           hr::Preferences::Store().Entries(), startup});
      PlayWithABot(session, trace, recorder);
      recorder.Finish();
    }
    recording_ = new std::string(file.str());
    trace_ = new std::string(traced.str());
    hr::Screen::Reset();
  }
  static void TearDownTestSuite() {
    delete std::exchange(recording_, nullptr);
    delete std::exchange(trace_, nullptr);
    delete std::exchange(skip_, nullptr);
  }
  void SetUp() override {
    if (skip_) GTEST_SKIP() << "no headless GL here: " << *skip_;
  }
  ~WindowReplayTest() override { hr::Screen::Reset(); }

  static void PlayWithABot(app::GameSession& session, Trace& trace, ReplayRecorder& recorder) {
    BotPlayer bot(BotKind::Perfect, 1);
    int frame = 0;
    app::WindowLoop(session).Run(kWindowFrames, true, [&] {
      trace.EndFrame();
      recorder.EndFrame();
      if (++frame == 2) {
        ScriptPointer::ClickCentre(session.Find("startGameBtn"), "startGameBtn");
      } else if (const auto mode =
                     bot.Decide(session.runner(), hr::Time::time(), hr::Time::rawFrameTime())) {
        if (const hr::Button* button = session.level().ButtonFor(*mode))
          ScriptPointer::ClickCentre(&button->sceneObject(), button->sceneObject().name());
      }
    });
  }

  // Plays `recording` back through the command line; the trace it wrote.
  std::string Replay(const std::string& recording, Ran& ran, std::vector<std::string> more = {}) {
    WriteFile(dir.path() / "window.replay", recording);
    std::vector<std::string> args{"--replay",
                                  (dir.path() / "window.replay").string(),
                                  "--headless",
                                  "--trace",
                                  (dir.path() / "replay.jsonl").string(),
                                  "--resources",
                                  PinnedResources().string()};
    args.insert(args.end(), more.begin(), more.end());
    ran = RunGame(args);
    return ReadFile(dir.path() / "replay.jsonl");
  }

  static inline std::string* recording_ = nullptr;
  static inline std::string* trace_ = nullptr;
  static inline std::string* skip_ = nullptr;
  TempDir dir;
};

TEST_F(WindowReplayTest, ReplaysHeadlessToTheTraceTheWindowWrote) {
  // The session did what a player does, at frame times only the window measured.
  EXPECT_THAT(*trace_, HasSubstr(R"("event":"start","level":2)"));
  EXPECT_THAT(*trace_, HasSubstr(R"("event":"press")"));
  const ReplayFile recorded = *ReplayFile::Parse(*recording_, "window.replay").replay;
  // The window's own size: the largest portrait of 9:16 that the display holds.
  EXPECT_EQ(recorded.header.screen.x * 16, recorded.header.screen.y * 9);
  EXPECT_TRUE(std::any_of(recorded.frames.begin(), recorded.frames.end(),
                          [](const ReplayFrame& f) { return f.dt != hr::Time::kFixedStep; }));

  Ran ran;
  const std::string replayed = Replay(*recording_, ran);
  EXPECT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(WithoutAssetWarnings(ran.err), "");
  EXPECT_EQ(replayed, *trace_);
  // --frames plays the start of it, for narrowing a fault down.
  EXPECT_EQ(Replay(*recording_, ran, {"--frames", "40"}), TraceUpTo(*trace_, 40));
  EXPECT_EQ(ran.code, 0) << ran.err;
}

TEST_F(WindowReplayTest, ARecordingCutOffMidLineReplaysTheFramesItHolds) {
  // As a game that died in frame 100 leaves it: 99 whole frames and half of the next line.
  std::istringstream lines(*recording_);
  std::string cut, line;
  for (int i = 0; i < 100 && std::getline(lines, line); ++i) cut += line + '\n';
  std::getline(lines, line);
  cut += line.substr(0, line.size() / 2);
  Ran ran;
  const std::string replayed = Replay(cut, ran);
  EXPECT_EQ(ran.code, 0) << ran.err;
  EXPECT_THAT(ran.err, HasSubstr("window.replay: the recording stops after frame 99"));
  EXPECT_EQ(replayed, TraceUpTo(*trace_, 99));
}

TEST_F(WindowReplayTest, AReplayOfOtherInputIsToldWhereItParts) {
  Ran ran;
  // Without the click on START, the run never begins: frame 3, where the click arrived.
  Replay(Rewritten(*recording_,
                   [](ReplayFile& replay) {
                     for (ReplayFrame& frame : replay.frames) frame.clicks.clear();
                   }),
         ran);
  EXPECT_EQ(ran.code, 1);
  EXPECT_THAT(ran.err, HasSubstr("window.replay: frame 3: the replay went another way: its "
                                 "events differ from the recording's"));
}

// --- Through the command line --------------------------------------------------------------

class ReplayCommandLineTest : public ::testing::Test {
 protected:
  ReplayCommandLineTest() { hr::Debug::SetConsoleEnabled(false); }
  ~ReplayCommandLineTest() override { hr::Screen::Reset(); }

  std::string Path(const std::string& name) const { return (dir.path() / name).string(); }
  // A headless recording of a few frames of the fixture content.
  std::string RecordHeadless(const std::string& name) const {
    const Ran ran = RunGame({"--headless", "--frames", "20", "--record", Path(name), "--resources",
                             FixtureResources().string(), "--data-dir", Path("save")});
    EXPECT_EQ(ran.code, 0) << ran.err;
    return ReadFile(Path(name));
  }

  TempDir dir;
};

TEST_F(ReplayCommandLineTest, AWindowRecordingReplaysOnItsSaveAndLeavesThePlayersAlone) {
  // A save that has reached level 3, made by a headless script.
  WriteFile(Path("level3.jsonl"),
            "{\"cmd\":\"pref\",\"key\":\"Level\",\"int\":3}\n"
            "{\"cmd\":\"frames\",\"n\":1}\n");
  ASSERT_EQ(RunGame({"--script", Path("level3.jsonl"), "--resources", FixtureResources().string(),
                     "--data-dir", Path("save")})
                .code,
            0);
  if (const std::string error = LoadGlDriver(); !error.empty())
    GTEST_SKIP() << "no headless GL here: " << error;
  Ran window;
  {
    const OffscreenVideo video;
    window = RunGame({"--frames", "30", "--record", Path("w.replay"), "--trace", Path("w.jsonl"),
                      "--resources", FixtureResources().string(), "--data-dir", Path("save")});
  }
  ASSERT_EQ(window.code, 0) << window.err;
  EXPECT_THAT(window.err, HasSubstr("w.replay: recorded 30 frames"));
  EXPECT_THAT(ReadFile(Path("w.replay")), HasSubstr(R"({"key":"Level","int":3})"));

  const std::string save = ReadFile(Path("save/hushrun.db"));
  const Ran replay = RunGame({"--replay", Path("w.replay"), "--trace", Path("r.jsonl"),
                              "--resources", FixtureResources().string()});
  EXPECT_EQ(replay.code, 0) << replay.err;
  EXPECT_EQ(ReadFile(Path("r.jsonl")), ReadFile(Path("w.jsonl")));
  EXPECT_EQ(ReadFile(Path("save/hushrun.db")), save);
}

TEST_F(ReplayCommandLineTest, ReplaysThatCannotBePlayedAreRefusedWithTheReason) {
  const std::string good = RecordHeadless("good.replay");
  ResourcesCopy otherContent;
  WriteFile(otherContent.section("Crawl_1"),
            ReadFile(otherContent.section("Crawl_1")) + "\n");  // one byte more
  const std::string version(ReplayFile::GameVersion());
  const std::string line2 = good.substr(0, good.find('\n', good.find('\n') + 1) + 1);
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> more;
    std::string expected;  // after the file's name
  } rows[] = {
      {"damaged",
       line2 + "{\"f\":2,\"dt\":0.01,\"clicks\":[[1,2\n" + good.substr(line2.size()),
       {},
       ":3: not a JSON object"},
      {"another version",
       std::regex_replace(good, std::regex("\"game\":\"[^\"]*\""), "\"game\":\"0.0.1\""),
       {},
       ": recorded by Hush Run 0.0.1; this is Hush Run " + version},
      {"other content",
       good,
       {"--resources", otherContent.root().string()},
       ": recorded with other content than " + otherContent.root().string()},
      {"not a replay", "{\"cmd\":\"frames\",\"n\":1}\n", {}, ": not a Hush Run replay"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(Path("bug.replay"), row.text);
    std::vector<std::string> args{"--replay", Path("bug.replay"), "--trace", Path("t.jsonl")};
    if (row.more.empty()) args.insert(args.end(), {"--resources", FixtureResources().string()});
    args.insert(args.end(), row.more.begin(), row.more.end());
    const Ran ran = RunGame(args);
    EXPECT_EQ(ran.code, 2);
    EXPECT_THAT(ran.err, HasSubstr("hushrun: " + Path("bug.replay") + row.expected));
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  }
}

TEST_F(ReplayCommandLineTest, NoFileIsOverwrittenOrLeftHalfMade) {
  const std::string good = RecordHeadless("good.replay");
  // The trace must not write over the replay it plays, nor over the recording.
  const Ran overReplay = RunGame({"--replay", Path("good.replay"), "--trace", Path("good.replay"),
                                  "--resources", FixtureResources().string()});
  EXPECT_EQ(overReplay.code, 2);
  EXPECT_THAT(overReplay.err, HasSubstr("the trace would overwrite the replay"));
  EXPECT_EQ(ReadFile(Path("good.replay")), good);
  const Ran sameFile = RunGame({"--headless", "--frames", "1", "--record", Path("x.replay"),
                                "--trace", Path("x.replay"), "--resources",
                                FixtureResources().string(), "--data-dir", Path("save")});
  EXPECT_EQ(sameFile.code, 2);
  EXPECT_THAT(sameFile.err, HasSubstr("the trace and the recording would be one file"));

  const Ran unwritable =
      RunGame({"--headless", "--frames", "1", "--record", Path("no/such/folder/x.replay"),
               "--resources", FixtureResources().string(), "--data-dir", Path("save")});
  EXPECT_EQ(unwritable.code, 2);
  EXPECT_THAT(unwritable.err, HasSubstr("cannot write the recording"));
  // A session that could not be made leaves no empty recording.
  const TempDir noContent;
  const Ran broken = RunGame({"--headless", "--record", Path("never.replay"), "--resources",
                              noContent.path().string(), "--data-dir", Path("save")});
  EXPECT_EQ(broken.code, 1);
  EXPECT_FALSE(std::filesystem::exists(Path("never.replay")));
  // A replay brings its own seed and save, and never the developer's tools that write files.
  EXPECT_NE(RunGame({"--replay", Path("good.replay"), "--seed", "3"}).code, 0);
  EXPECT_NE(RunGame({"--replay", Path("good.replay"), "--dev"}).code, 0);
  // A replay whose trace did not reach the disk in full has not shown that it went the same way.
  if (hr::test::HaveFullDevice()) {
    const Ran full = RunGame({"--replay", Path("good.replay"), "--trace", "/dev/full",
                              "--resources", FixtureResources().string()});
    EXPECT_EQ(full.code, 2);
    EXPECT_THAT(full.err, HasSubstr("/dev/full: the trace could not be written in full"));
  }
}

}  // namespace
}  // namespace app_test
