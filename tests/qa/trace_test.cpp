// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "gameplay/RunSignals.h"
#include "platform/engine/Debug.h"
#include "qa/QaTestSupport.h"
#include "qa/Trace.h"

namespace qa_test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A level played to its end with a press at each ready zone: every kind of event the game makes.
constexpr const char* kWonLevel = R"(
{"cmd":"frames","n":1}
{"cmd":"click","name":"startGameBtn"}
{"cmd":"until","event":"trigger","where":{"zone":"ReadyZone","phase":"enter","who":"runner"},"timeout":10}
{"cmd":"press","mode":"Crawl"}
{"cmd":"until","event":"trigger","where":{"zone":"ReadyZone","phase":"enter","who":"runner"},"timeout":20}
{"cmd":"press","mode":"Sneak"}
{"cmd":"until","event":"pass","timeout":60}
{"cmd":"dump"}
)";

// Each line has to be a complete JSON value: parse throws on anything else, a blank line included,
// and that fails the test. An empty trace gives an empty vector.
std::vector<Json> Events(const std::string& trace) {
  std::vector<Json> events;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) events.push_back(Json::parse(line));
  return events;
}

// The order of the trace is kept, so index 0 is the earliest event of that name.
std::vector<Json> Named(const std::vector<Json>& events, const std::string& name) {
  std::vector<Json> found;
  for (const Json& e : events)
    if (e["event"] == name) found.push_back(e);
  return found;
}

class QaTrace : public QaSessionTest {};

TEST_F(QaTrace, TheSameSeedAndScriptGiveTheSameBytes) {
  const Ran first = RunScript(kWonLevel);
  const Ran second = RunScript(kWonLevel);
  // Without this and the next check, two runs that failed alike or wrote nothing would also count
  // as equal.
  ASSERT_EQ(first.code, ScriptRunner::kPassed) << first.err;
  EXPECT_THAT(first.trace, Not(IsEmpty()));
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.out, second.out);

  // The seed is what makes them equal: the rival's reaction clocks come from it.
  const Ran otherSeed = RunScript(kWonLevel, 2);
  EXPECT_NE(first.trace, otherSeed.trace);
}

TEST_F(QaTrace, EveryLineCarriesFrameAndTimeInFixedPrecision) {
  const Ran ran = RunScript(kWonLevel);
  std::istringstream lines(ran.trace);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    const Json event = Json::parse(line);
    auto it = event.begin();
    // The Json type here is the ordered one, so begin() is the first key in the line. A sorting
    // type would put "event" before "frame" whatever was written.
    ASSERT_EQ(it.key(), "frame") << line;
    ASSERT_EQ((++it).key(), "time") << line;
    ASSERT_EQ((++it).key(), "event") << line;
    // Three decimals, whatever the value: "time":1.500, never "time":1.5.
    const std::size_t at = line.find("\"time\":") + 7;
    const std::size_t dot = line.find('.', at);
    // The distance from the dot to the end of the value is one more than the number of decimals:
    // in "1.500," the dot is at 1 and the comma at 5, which gives 4.
    EXPECT_EQ(line.find_first_of(",}", at) - dot, 4u) << line;
  }
  // Guards against a pass on a nearly empty trace, where the loop would have checked little or
  // nothing.
  EXPECT_GT(count, 20);
}

TEST_F(QaTrace, TheGameEventsOfAWonLevel) {
  const std::vector<Json> events = Events(RunScript(kWonLevel).trace);

  const auto presses = Named(events, "press");
  ASSERT_EQ(presses.size(), 2u);
  EXPECT_EQ(presses[0]["mode"], "Crawl");
  EXPECT_EQ(presses[0]["row"], 2);  // a correct switch
  EXPECT_EQ(presses[1]["mode"], "Sneak");

  const auto modes = Named(events, "mode");
  // The whole event is compared, with frame and time taken from the first press: the switch has to
  // happen in the same frame as the press that caused it.
  EXPECT_THAT(modes, Contains(Json({{"frame", presses[0]["frame"]},
                                    {"time", presses[0]["time"]},
                                    {"event", "mode"},
                                    {"who", "runner"},
                                    {"from", "Run"},
                                    {"to", "Crawl"}})));
  // The script presses only for the runner, so a switch of the rival to Sneak is its own doing.
  bool rivalSwitched = false;
  for (const Json& m : modes) rivalSwitched |= m["who"] == "rival" && m["to"] == "Sneak";
  EXPECT_TRUE(rivalSwitched);

  bool readyEnter = false, lockExit = false, finish = false;
  // Many triggers fire in a level, so each flag needs just one event that meets all its conditions
  // together.
  for (const Json& t : Named(events, "trigger")) {
    readyEnter |= t["zone"] == "ReadyZone" && t["phase"] == "enter" && t["mode"] == "Crawl" &&
                  t["who"] == "runner" && t["piece"] == "Crawl_1";
    lockExit |= t["zone"] == "LockZone" && t["phase"] == "exit" && t["who"] == "rival";
    finish |= t["zone"] == "FinalLine" && t["who"] == "runner";
  }
  EXPECT_TRUE(readyEnter);
  EXPECT_TRUE(lockExit);
  EXPECT_TRUE(finish);

  bool perfectDelay = false;
  for (const Json& i : Named(events, "invoke"))
    perfectDelay |= i["name"] == "PerfectDelay" && i["object"] == "TestControl";
  EXPECT_TRUE(perfectDelay);

  // Traced although the ads controller switched the log off at start-up, as it does in play.
  bool prefabLogged = false;
  for (const Json& l : Named(events, "log"))
    prefabLogged |= l["text"] == "Prefab_Crawl_1" && l["enabled"] == false;
  EXPECT_TRUE(prefabLogged);

  const auto starts = Named(events, "start");
  const auto passes = Named(events, "pass");
  // Exactly one start and one pass: the level was neither restarted nor passed twice, and the
  // indexing below is valid.
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(starts[0]["level"], 1);
  EXPECT_EQ(starts[0]["recipe"], 1);
  EXPECT_EQ(passes[0]["level"], 1);
  EXPECT_EQ(passes[0]["next"], 2);
  EXPECT_GT(passes[0]["seconds"].get<double>(), 5.0);
  EXPECT_TRUE(passes[0]["coins"].is_number_integer());
  EXPECT_THAT(Named(events, "fail"), IsEmpty());

  const auto clicks = Named(events, "click");
  ASSERT_FALSE(clicks.empty());
  EXPECT_EQ(clicks[0]["hit"], "startGameBtn");
  EXPECT_EQ(clicks[0]["delivered"], true);
}

TEST_F(QaTrace, ALevelLostToTheRivalEndsInAFail) {
  // The script starts the level and then never presses a mode, which leaves the win to the rival.
  // The awaited event is the fail, so the script itself still passes.
  const Ran ran = RunScript(R"(
{"cmd":"frames","n":1}
{"cmd":"click","name":"startGameBtn"}
{"cmd":"until","event":"fail","timeout":60}
)");
  EXPECT_EQ(ran.code, ScriptRunner::kPassed) << ran.err;
  const auto fails = Named(Events(ran.trace), "fail");
  ASSERT_EQ(fails.size(), 1u);
  EXPECT_EQ(fails[0]["level"], 1);
  // Only a pass leads on to another level, so a fail carries no "next".
  EXPECT_FALSE(fails[0].contains("next"));
  EXPECT_THAT(Named(Events(ran.trace), "pass"), IsEmpty());
}

TEST_F(QaTrace, LogLinesAreTracedWhetherLoggingIsOnOrNot) {
  app::GameSession& game = Start();
  std::ostringstream out;
  {
    // The trace lives in its own block, so it is gone before its output is read. It is made after
    // Start and no frame is run, hence exactly three log events.
    Trace trace(game, &out);
    hr::Debug::SetLogEnabled(true);
    hr::Debug::Log("shown");
    hr::Debug::SetLogEnabled(false);
    hr::Debug::Log("hidden");
    // The byte 0xff never occurs in UTF-8, and Json by default throws when it writes such a
    // string. The line must still be written and parse, with the text around the byte kept. The
    // space ends the escape; a "b" right after it would be read as another hex digit.
    hr::Debug::Log(std::string("bad \xff bytes"));
  }
  const std::vector<Json> logs = Named(Events(out.str()), "log");
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0]["text"], "shown");
  EXPECT_EQ(logs[0]["enabled"], true);
  EXPECT_EQ(logs[1]["text"], "hidden");
  EXPECT_EQ(logs[1]["enabled"], false);
  EXPECT_THAT(logs[2]["text"].get<std::string>(), HasSubstr("bytes"));
}

TEST_F(QaTrace, TheTraceLetsGoOfTheGameAndLeavesOtherListenersAlone) {
  app::GameSession& game = Start();
  int otherHeard = 0;
  // Connected before the trace exists, so that a trace which cleared the whole signal on its way
  // out would be noticed.
  const hr::Connection other =
      RunSignals::pressed.Connect([&](WalkType, PressVerdict) { ++otherHeard; });
  std::ostringstream out;
  { Trace trace(game, &out); }
  // Measured after the trace is destroyed, so whatever it writes while closing is already counted.
  const std::size_t written = out.str().size();
  hr::Debug::Log("after the trace");
  game.RunFrames(2);
  // The third source after a log line and two frames. The trace must stay silent for all of them,
  // while the other listener hears this one press.
  RunSignals::pressed.Emit(WalkType::Crawl, PressVerdict::NotRunning);
  EXPECT_EQ(out.str().size(), written);
  EXPECT_EQ(otherHeard, 1);
}

TEST_F(QaTrace, ListenersHearEventsWithoutAnOutput) {
  app::GameSession& game = Start();
  Trace trace(game, nullptr);
  std::vector<std::string> heard;
  trace.Listen(
      [&](const Trace::Event& event) { heard.push_back(event["event"].get<std::string>()); });
  game.Tick();
  // The test drives the frame itself, so it also ends it by hand before looking at what was heard.
  trace.EndFrame();
  EXPECT_THAT(heard, Contains("mode"));
  EXPECT_THAT(heard, Contains("log"));
}

}  // namespace
}  // namespace qa_test
