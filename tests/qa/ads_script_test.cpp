// SPDX-License-Identifier: MIT
// A rewarded advertisement driven the way a screen's button drives it, through the real SDK
// thread and the main-thread queue, with the viewer's behaviour set by the script.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "qa/QaTestSupport.h"

namespace qa_test {
namespace {

using Json = nlohmann::json;

// Runs rewarded advertisements through scripts and judges them from the exit code and the trace,
// which holds one JSON object per line. The two helpers here pick trace lines by event name and
// count broadcasts by id. Both playing tests wait until a video is loaded before they request it,
// then let five more seconds pass so that a late or repeated payment would still reach the trace.
// The last test needs no session, because bad commands are already refused by the parser.
std::vector<Json> Events(const std::string& trace, const std::string& name) {
  std::vector<Json> found;
  std::size_t start = 0;
  while (start < trace.size()) {
    const std::size_t end = trace.find('\n', start);
    // On a last line without a newline, end is npos and the count is huge; substr cuts it at the
    // end of the text.
    Json line = Json::parse(trace.substr(start, end - start));
    if (line["event"] == name) found.push_back(std::move(line));
    start = end == std::string::npos ? trace.size() : end + 1;
  }
  return found;
}

int Broadcasts(const std::string& trace, const std::string& id) {
  int count = 0;
  // The object is const here, so every broadcast line must carry an id: reading a missing key
  // through a const Json is not defined.
  for (const Json& b : Events(trace, "broadcast")) count += b["id"] == id ? 1 : 0;
  return count;
}

// The controller's first frame starts the SDK; its completion asks for the first video.
constexpr const char* kLoaded = R"(
{"cmd":"until","event":"sdk","where":{"format":"rewarded","kind":"loaded"},"timeout":10}
)";

class AdsScript : public QaSessionTest {};

TEST_F(AdsScript, AWatchedVideoPaysOnceWithTheRecordedPurpose) {
  // The loaded-wait text begins and ends with a newline, which keeps it on a line of its own
  // between the joined commands.
  const Ran ran =
      RunScript(std::string(R"({"cmd":"ads","rewarded":"watch","latency":1.0})") + kLoaded + R"(
{"cmd":"ad-request","type":"TripleReward"}
{"cmd":"until","event":"broadcast","where":{"id":"eGameEvent_AdsWatchFinishGetReward"},"timeout":30}
{"cmd":"seconds","s":5}
{"cmd":"expect","path":"ads.nowAdsType","equals":"TripleReward"}
{"cmd":"expect","path":"audio.listenerVolume","equals":1}
)");
  EXPECT_EQ(ran.code, ScriptRunner::kPassed) << ran.err;
  // The script's own wait ends at the first such broadcast, so a second payment shows up only in
  // this count.
  EXPECT_EQ(Broadcasts(ran.trace, "eGameEvent_AdsWatchFinishGetReward"), 1);
  for (const Json& b : Events(ran.trace, "broadcast")) {
    if (b["id"] == "eGameEvent_AdsWatchFinishGetReward") {
      EXPECT_EQ(b["args"], Json::array({"TripleReward"}));
    }
  }
  // Raised on the SDK's thread, handled on the main one.
  bool fromSdkThread = false;
  for (const Json& n : Events(ran.trace, "sdk"))
    fromSdkThread |= n["raisedOn"] == "ads-sdk" && n["handledOn"] == "main";
  // One event with both thread names is enough, and both must be on the same event.
  EXPECT_TRUE(fromSdkThread);
}

TEST_F(AdsScript, AVideoClosedEarlyPaysNothingAndGivesTheSoundBack) {
  const Ran ran = RunScript(std::string(R"({"cmd":"ads","rewarded":"close:1"})") + kLoaded + R"(
{"cmd":"ad-request","type":"TripleReward"}
{"cmd":"until","event":"ad-closed","timeout":30}
{"cmd":"seconds","s":5}
{"cmd":"expect","path":"audio.listenerVolume","equals":1}
{"cmd":"expect","path":"ads.AdsController.rewardsPaid","equals":0}
)");
  EXPECT_EQ(ran.code, ScriptRunner::kPassed) << ran.err;
  // The two ids are separate broadcasts, so the absence of one would not prove the absence of the
  // other.
  EXPECT_EQ(Broadcasts(ran.trace, "eGameEvent_RewardVideoSuccess"), 0);
  EXPECT_EQ(Broadcasts(ran.trace, "eGameEvent_AdsWatchFinishGetReward"), 0);
}

TEST_F(AdsScript, BadAdCommandsAreRefusedBeforeTheFirstFrame) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {R"({"cmd":"ads","rewarded":"binge"})", "binge"},
      {R"({"cmd":"ads","colour":"red"})", "unknown field \"colour\""},
      {R"({"cmd":"ad-request","type":"Jackpot"})", "unknown purpose \"Jackpot\""},
  };
  for (const Case& c : cases) {
    const ScriptParser::Parsed parsed = ScriptParser::Parse(c.line);
    // Must stop the test, as the next line reads through the optional error.
    ASSERT_TRUE(parsed.error) << c.line;
    EXPECT_THAT(parsed.error->message, ::testing::HasSubstr(c.message)) << c.line;
  }
}

}  // namespace
}  // namespace qa_test
