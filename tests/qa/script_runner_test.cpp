// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Cli.h"
#include "gameplay/SimpleRunnerControl.h"
#include "platform/ui/Button.h"
#include "qa/QaTestSupport.h"
#include "qa/StateDump.h"
#include "support/AppTestSupport.h"

namespace qa_test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Runs scripts and judges them by exit code, error text, output and trace. The first fixture runs
// them in this process on a session from QaSessionTest; QaCommandLine passes arguments to
// app::RunCli instead and works on files in a temporary folder. Many scripts begin with one frame,
// since the level is reset in the first frame and its buttons and modes can be relied on only
// after that. Line numbers expected in messages count the blank line that opens a multi-line raw
// string.
class QaScriptRunner : public QaSessionTest {};

TEST_F(QaScriptRunner, AFailedExpectationIsReportedAndTheScriptGoesOn) {
  const Ran ran = RunScript(R"(
{"cmd":"frames","n":1}
{"cmd":"expect","path":"runner.NowType","equals":"Run"}
{"cmd":"expect","path":"level.NowLevel","gt":5}
{"cmd":"dump"}
)");
  EXPECT_EQ(ran.code, ScriptRunner::kFailed);
  EXPECT_THAT(ran.err,
              HasSubstr(R"(test.jsonl:3: expect runner.NowType equals "Run", but it is "Idle")"));
  EXPECT_THAT(ran.err, HasSubstr("test.jsonl:4: expect level.NowLevel gt 5, but it is 1"));
  // Both failures are counted in the closing summary, so the first one did not end the script.
  EXPECT_THAT(ran.err, HasSubstr("2 steps failed"));
  EXPECT_THAT(ran.out, HasSubstr(R"({"frame":1,)")) << "the dump after the failures still ran";
  // A failure is also written to the trace, with the script line it belongs to.
  EXPECT_THAT(ran.trace, HasSubstr(R"("event":"failure","line":3)"));
}

TEST_F(QaScriptRunner, StepsThatCannotDoWhatTheySayFail) {
  const struct {
    const char* line;
    const char* failure;
  } kCases[] = {
      {R"({"cmd":"click","name":"LevelFailUI"})", "cannot click: \"LevelFailUI\" is not active"},
      {R"({"cmd":"click","name":"Nobody"})", "cannot click: there is no object \"Nobody\""},
      {R"({"cmd":"click","name":"TestControl"})",
       "cannot click: \"TestControl\" is not a UI object"},
      // The start screen is a full-screen frame without a graphic: the click lands elsewhere.
      {R"({"cmd":"click","name":"startRoot"})", "the click on \"startRoot\" reached"},
      {R"({"cmd":"press","mode":"Rope"})", "the level has no button for Rope"},
      {R"({"cmd":"gui","label":"Win"})", "no debug GUI button \"Win\""},
      {R"({"cmd":"until","event":"pass","timeout":0.5})", "no event \"pass\" within 0.5 s"},
      {R"({"cmd":"until","event":"mode","where":{"who":"nobody"},"timeout":0.1})",
       R"(no event "mode" where {"who":"nobody"} within 0.1 s)"},
  };
  for (const auto& c : kCases) {
    const Ran ran = RunScript(std::string("{\"cmd\":\"frames\",\"n\":1}\n") + c.line +
                              "\n{\"cmd\":\"dump\"}\n");
    EXPECT_EQ(ran.code, ScriptRunner::kFailed) << c.line;
    EXPECT_THAT(ran.err, HasSubstr(std::string("test.jsonl:2: ") + c.failure)) << c.line;
    EXPECT_THAT(ran.out, Not(IsEmpty())) << c.line;
  }
}

TEST_F(QaScriptRunner, AClickGoesThroughNormalDispatchAndCanBeRefusedThere) {
  app::GameSession& game = Start();
  // Changed before the script runs, on the same session that RunScriptOn then uses. The button is
  // still hit but does not take the click, which is a different failure from hitting another
  // object.
  game.Find("startGameBtn")->Get<hr::Button>()->interactable = false;
  const Ran ran = RunScriptOn(game, R"({"cmd":"click","name":"startGameBtn"})");
  EXPECT_EQ(ran.code, ScriptRunner::kFailed);
  EXPECT_THAT(ran.err, HasSubstr("the click on \"startGameBtn\" reached \"startGameBtn\", which "
                                 "did not take it"));
  // The step must not start the run by some other way when the button refuses.
  EXPECT_FALSE(game.runner().IsRun);
}

// Frames are counted by hand: the click ends at 1, then press, key and gui add one each to make 4,
// and 0.5 s adds 30 to make 34. The expect steps add none.
TEST_F(QaScriptRunner, EveryStepThatClicksRunsOneFrame) {
  const Ran ran = RunScript(R"(
{"cmd":"click","name":"startGameBtn"}
{"cmd":"expect","path":"frame","equals":1}
{"cmd":"press","mode":"Crawl"}
{"cmd":"key","key":"Q"}
{"cmd":"gui","label":"none"}
{"cmd":"expect","path":"frame","equals":4}
{"cmd":"seconds","s":0.5}
{"cmd":"expect","path":"frame","equals":34}
)");
  // Only the frame counts are judged, not the exit code, so a step here may fail for its own
  // reasons as long as it still runs its frame.
  EXPECT_THAT(ran.err, Not(HasSubstr("expect frame")));
}

// Both prefs are set at frame 0, so the reset in frame 1 already reads level 3 instead of the
// default 1. The config, the buttons, the label and the rival's Brain must all follow from it.
TEST_F(QaScriptRunner, APrefBeforeTheFirstFrameReachesTheFirstReset) {
  const Ran ran = RunScript(R"(
{"cmd":"pref","key":"Level","int":3}
{"cmd":"pref","key":"Master","float":0.5}
{"cmd":"frames","n":1}
{"cmd":"expect","path":"level.NowLevel","equals":3}
{"cmd":"expect","path":"level.Config","equals":3}
{"cmd":"expect","path":"level.Buttons","equals":["Sneak","Rope","Crawl"]}
{"cmd":"expect","path":"ui.LevelText.text","equals":"Level3"}
{"cmd":"expect","path":"rival.Brain","near":0.4,"tol":0.0001}
{"cmd":"expect","path":"prefs.Master","equals":0.5}
)");
  EXPECT_EQ(ran.code, ScriptRunner::kPassed) << ran.err;
}

// Level 1 has the buttons Crawl and Sneak in that order, so a press of Sneak must hit Buttons1.
// The same press is made before and after the start click to reach two different rows.
TEST_F(QaScriptRunner, ThePressGoesThroughTheWiredButton) {
  const Ran ran = RunScript(R"(
{"cmd":"frames","n":1}
{"cmd":"press","mode":"Sneak"}
{"cmd":"click","name":"startGameBtn"}
{"cmd":"press","mode":"Sneak"}
{"cmd":"expect","path":"runner.NowType","equals":"Sneak"}
)");
  EXPECT_EQ(ran.code, ScriptRunner::kPassed) << ran.err;
  // Before the start a press only shakes (row 1); between sections it switches freely (row 4).
  EXPECT_THAT(ran.trace, HasSubstr(R"("hit":"Buttons1","handler":"Buttons1","delivered":true)"));
  // The closing brace belongs to the match: without it "row":1 would also fit a row such as 10.
  EXPECT_THAT(ran.trace, HasSubstr(R"("event":"press","mode":"Sneak","row":1})"));
  EXPECT_THAT(ran.trace, HasSubstr(R"("event":"press","mode":"Sneak","row":4})"));
}

// Level 2 has Rope first and Crawl second, so only Buttons0 may grow. The path ending in ".0"
// reads the x part of the scale. The ten extra frames give the pulse time to show before it is
// measured.
TEST_F(QaScriptRunner, TheHintKeyPulsesTheRopeButtonWhereThereIsOne) {
  const Ran ran = RunScript(R"(
{"cmd":"pref","key":"Level","int":2}
{"cmd":"frames","n":1}
{"cmd":"expect","path":"level.Buttons","equals":["Rope","Crawl"]}
{"cmd":"key","key":"Q"}
{"cmd":"frames","n":10}
{"cmd":"expect","path":"ui.Buttons0.scale.0","gt":1}
{"cmd":"expect","path":"ui.Buttons1.scale.0","equals":1}
)");
  EXPECT_EQ(ran.code, ScriptRunner::kPassed) << ran.err;
}

TEST_F(QaScriptRunner, UntilWaitsOnlyForEventsOfItsOwnFrames) {
  // The click's own frame starts the run; a later until sees only later starts.
  const Ran ran = RunScript(R"(
{"cmd":"frames","n":1}
{"cmd":"click","name":"startGameBtn"}
{"cmd":"until","event":"start","timeout":0.2}
{"cmd":"until","event":"mode","where":{"who":"runner","to":"Idle"},"timeout":10}
{"cmd":"expect","path":"runner.NowType","equals":"Idle"}
{"cmd":"expect","path":"runner.NeedChange","equals":true}
)");
  EXPECT_EQ(ran.code, ScriptRunner::kFailed);
  EXPECT_THAT(ran.err, HasSubstr("test.jsonl:4: no event \"start\""));
  // Exactly one failure: the second until and both expectations after it must pass, which shows
  // that the run went on while the first one waited.
  EXPECT_THAT(ran.err, HasSubstr("1 step failed"));
}

TEST_F(QaScriptRunner, EachStepIsMarkedInTheTrace) {
  const Ran ran = RunScript("{\"cmd\":\"frames\",\"n\":1}\n\n# c\n{\"cmd\":\"dump\"}\n");
  EXPECT_THAT(ran.trace,
              HasSubstr(R"({"frame":0,"time":0.000,"event":"script","line":1,"cmd":"frames"})"));
  EXPECT_THAT(ran.trace,
              HasSubstr(R"({"frame":1,"time":0.017,"event":"script","line":4,"cmd":"dump"})"));
}

// The whole program, in this process, as ctest and QA run it.
class QaCommandLine : public ::testing::Test {
 protected:
  QaCommandLine() { hr::Debug::SetConsoleEnabled(false); }
  // RunCli works inside the test process, so screen state it sets would otherwise carry over into
  // the next test.
  ~QaCommandLine() override { hr::Screen::Reset(); }

  struct Result {
    int code = 0;
    std::string out, err;
  };
  // Puts the program name, the resources and the data folder in front of the given arguments, then
  // collects both output streams. Every call in one test uses the same data folder, so what one
  // run saves the next one can read.
  Result Run(std::vector<std::string> args) const {
    args.insert(args.begin(), {"hushrun", "--resources", QaResources().string(), "--data-dir",
                               data.path().string()});
    // Holds pointers into the strings of args, so args must not change from here until RunCli
    // returns.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Result result;
    result.code = app::RunCli(static_cast<int>(argv.size()), argv.data());
    // Fetching the text also ends the capture. Both streams must be fetched before returning, or
    // later output would stay hidden and the next capture would fail.
    result.out = ::testing::internal::GetCapturedStdout();
    result.err = ::testing::internal::GetCapturedStderr();
    return result;
  }
  std::string Script(const std::string& text) const {
    // A new number for each call, script0.jsonl and then script1.jsonl, so several scripts in one
    // test do not overwrite each other.
    const auto file = data.path() / ("script" + std::to_string(scripts_++) + ".jsonl");
    app_test::WriteFile(file, text);
    return file.string();
  }

  // Google Test builds a new fixture for each test, so saves, scripts and traces are shared within
  // a test but not between tests.
  app_test::TempDir data;
  mutable int scripts_ = 0;
};

// Separates the codes: 0 when the steps pass, 1 when a step fails, 2 when the script cannot be
// parsed or read. The failing step asks for a frame below 0, which frame 0 is not.
TEST_F(QaCommandLine, ExitCodesOfAScript) {
  EXPECT_EQ(Run({"--headless", "--script", Script("{\"cmd\":\"frames\",\"n\":2}\n")}).code, 0);
  const Result failed =
      Run({"--headless", "--script", Script("{\"cmd\":\"expect\",\"path\":\"frame\",\"lt\":0}")});
  EXPECT_EQ(failed.code, 1);
  const Result broken = Run({"--headless", "--script", Script("\n\n{\"cmd\":\"jump\"}\n")});
  EXPECT_EQ(broken.code, 2);
  EXPECT_THAT(broken.err, HasSubstr(".jsonl:3: unknown command \"jump\""));
  const Result missing = Run({"--headless", "--script", (data.path() / "none.jsonl").string()});
  EXPECT_EQ(missing.code, 2);
  EXPECT_THAT(missing.err, HasSubstr("cannot read the script"));
}

TEST_F(QaCommandLine, AnyRunIsTracedIntoAWritableFileThatIsNotTheScript) {
  const std::string trace = (data.path() / "t.jsonl").string();
  EXPECT_EQ(Run({"--headless", "--frames", "3", "--trace", trace}).code, 0);
  EXPECT_THAT(app_test::ReadFile(trace), HasSubstr(R"({"frame":1,"time":0.017,"event":"mode")"));
  // The parent folders do not exist, so the trace cannot be created.
  const Result unwritable = Run({"--headless", "--script", Script("{\"cmd\":\"dump\"}"), "--trace",
                                 (data.path() / "no" / "such" / "t.jsonl").string()});
  EXPECT_EQ(unwritable.code, 2);
  EXPECT_THAT(unwritable.err, HasSubstr("cannot write the trace"));
  const std::string script = Script("{\"cmd\":\"dump\"}\n");
  const Result over = Run({"--headless", "--script", script, "--trace", script});
  EXPECT_EQ(over.code, 2);
  EXPECT_THAT(over.err, HasSubstr("the trace would overwrite the script"));
  // Opening the file as a trace would have emptied it, so the refusal has to come before anything
  // is opened for writing. The unchanged text proves that order.
  EXPECT_EQ(app_test::ReadFile(script), "{\"cmd\":\"dump\"}\n");
  const Result shotOver = Run(
      {"--headless", "--script",
       Script("{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"screenshot\",\"out\":\"" + trace + "\"}\n"),
       "--trace", trace});
  EXPECT_EQ(shotOver.code, 2);
  EXPECT_THAT(shotOver.err, HasSubstr(".jsonl:2: cannot write the screenshot " + trace +
                                      ": it is the run's trace"));
}

TEST_F(QaCommandLine, ABotOrAScriptRunsHeadlessEvenWithoutTheFlag) {
  const Result ran = Run({"--script", Script("{\"cmd\":\"dump\"}")});
  EXPECT_EQ(ran.code, 0) << ran.err;
  // The dump shows frame 0 because no step has run a frame, and starting the session must not run
  // one either.
  EXPECT_THAT(ran.out, HasSubstr(R"({"frame":0,"time":0.000,"level":)"));
}

// One bad combination for each line: an unknown bot, levels without a bot, zero levels, and a bot
// together with a script. Only a code other than 0 is required, so the exact code is left open.
TEST_F(QaCommandLine, BotOptionsAreChecked) {
  EXPECT_NE(Run({"--headless", "--bot", "clever"}).code, 0);
  EXPECT_NE(Run({"--headless", "--levels", "2"}).code, 0) << "--levels belongs to --bot";
  EXPECT_NE(Run({"--headless", "--bot", "idle", "--levels", "0"}).code, 0);
  EXPECT_NE(Run({"--headless", "--bot", "idle", "--script", Script("")}).code, 0);
}

TEST_F(QaCommandLine, ThePerfectBotWinsAndTheSaveKeepsTheLevel) {
  const Result played = Run({"--headless", "--bot", "perfect", "--levels", "3"});
  EXPECT_EQ(played.code, 0) << played.err;
  // The text stops at "seconds=" because the time of a level is not what this test fixes.
  EXPECT_THAT(played.out, AllOf(HasSubstr("level=1 recipe=1 result=won seconds="),
                                HasSubstr("level=2 recipe=2 result=won"),
                                HasSubstr("level=3 recipe=3 result=won")));
  // A second run on the same data folder reads the save: after levels 1 to 3 are won, the stored
  // level must be 4. The check needs no frame, as prefs can be read at frame 0.
  const Result after = Run(
      {"--headless", "--script", Script(R"({"cmd":"expect","path":"prefs.Level","equals":4})")});
  EXPECT_EQ(after.code, 0) << after.err;
}

}  // namespace
}  // namespace qa_test
