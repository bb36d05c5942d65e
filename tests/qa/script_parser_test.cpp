// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "qa/ScriptParser.h"

namespace qa_test {
namespace {

using ::testing::HasSubstr;

// Checks ScriptParser::Parse on plain script text, without starting a game. A table of bad lines
// drives one test: each line is placed after a good prefix and must give the right line number, a
// message containing the listed part, and no commands. The remaining tests cover the stop at the
// first error, the skipped lines, the conversion of seconds to frames and the typed values that
// commands hold once read. The table stores bare pointers, so strings built at run time for it
// must be defined above it and outlive it.
struct BadLine {
  const char* line;
  const char* message;  // a part of the error
};

// Nesting that walking, copying or comparing the value would follow down the stack.
const std::string kDeepEquals = R"({"cmd":"expect","path":"frame","equals":)" +
                                std::string(100000, '[') + std::string(100000, ']') + "}";
// The same nesting with no command around it, so the limit must hold for the line as a whole and
// not just for one field's value. The table expects the depth message here, not the "must be a
// JSON object" that a shallow array gets. It has to stay above kBadLines, which takes its c_str():
// objects of one file are initialised in order of definition.
const std::string kDeepLine = std::string(100000, '[') + std::string(100000, ']');

// Each is line 4 of a script whose first lines are a comment, a blank line and a good command,
// so that every error is also checked to name the right line.
const BadLine kBadLines[] = {
    {R"({"cmd":"jump"})", "unknown command \"jump\""},
    {R"({"cmd":"frames","n":)", "not valid JSON"},
    {R"(["frames", 3])", "must be a JSON object"},
    {R"({"n":3})", "needs \"cmd\""},
    {R"({"cmd":"frames","n":3,"m":1})", "unknown field \"m\" for frames"},
    {R"({"cmd":"frames"})", "frames needs \"n\""},
    {R"({"cmd":"frames","n":-1})", "\"n\" of frames must be a whole number"},
    {R"({"cmd":"frames","n":2.5})", "\"n\" of frames must be a whole number"},
    {R"({"cmd":"seconds","s":"1"})", "\"s\" of seconds must be seconds"},
    {R"({"cmd":"seconds","s":100000})", "from 0 to 86400"},
    {R"({"cmd":"click"})", "click needs \"name\""},
    {R"({"cmd":"click","name":""})", "\"name\" of click must be the name of a UI object"},
    {R"({"cmd":"press","mode":"Fly"})", "unknown movement mode \"Fly\""},
    {R"({"cmd":"key","key":"W"})", "unknown key \"W\""},
    {R"({"cmd":"key","key":"None"})", "unknown key \"None\""},
    {R"({"cmd":"gui"})", "gui needs \"label\""},
    {R"({"cmd":"until","event":"pass"})", "until needs \"timeout\""},
    {R"({"cmd":"until","timeout":3})", "until needs \"event\""},
    {R"({"cmd":"until","event":"pass","timeout":3,"timout":4})", "unknown field \"timout\""},
    {R"({"cmd":"until","event":"pass","timeout":3,"where":[1]})", "\"where\" of until"},
    {R"({"cmd":"until","event":"pass","timeout":3,"where":{"who":[1]}})", "\"who\" must be"},
    {R"({"cmd":"pref","key":"Level"})", "exactly one of \"int\" and \"float\""},
    {R"({"cmd":"pref","key":"Level","int":1,"float":1})", "exactly one of"},
    {R"({"cmd":"pref","key":"Level","int":2147483648})", "fits 32 bits"},
    {R"({"cmd":"pref","key":"Level","int":1.5})", "fits 32 bits"},
    {R"({"cmd":"pref","key":"Master","float":"loud"})", "\"float\" of pref must be a number"},
    // Would be stored as an infinity, which no setting of the game may hold.
    {R"({"cmd":"pref","key":"Master","float":1e39})", "\"float\" of pref must be a number"},
    {R"({"cmd":"pref","key":"Master","float":-1e300})", "a number a float holds"},
    {R"({"cmd":"dump","all":true})", "unknown field \"all\" for dump"},
    {R"({"cmd":"expect","equals":1})", "expect needs a \"path\""},
    {R"({"cmd":"expect","path":"level.TempGem"})", "expect needs \"equals\""},
    {R"({"cmd":"expect","path":"runner.Speed","near":1})", "\"near\" needs a \"tol\""},
    {R"({"cmd":"expect","path":"runner.Speed","near":1,"tol":-1})", "\"near\" needs a \"tol\""},
    {R"({"cmd":"expect","path":"runner.Speed","near":"fast","tol":1})", "\"near\" must be"},
    {R"({"cmd":"expect","path":"runner.Speed","equals":1,"tol":1})", "\"tol\" belongs to"},
    {R"({"cmd":"expect","path":"runner.Speed","gt":"1"})", "\"gt\" must be a number"},
    {R"({"cmd":"expect","path":"runner.Speed","equal":1})", "unknown field \"equal\""},
    {R"({"cmd":"frames","n":1,"n":100000})", "\"n\" is given twice"},
    {R"({"cmd":"until","event":"pass","timeout":3,"where":{"who":"runner","who":"rival"}})",
     "\"where.who\" is given twice"},
    {R"({"cmd":"screenshot"})", "screenshot needs \"out\""},
    {R"({"cmd":"screenshot","out":""})", "\"out\" of screenshot must be the path of the PNG"},
    {R"({"cmd":"screenshot","out":7})", "\"out\" of screenshot must be the path of the PNG"},
    {R"({"cmd":"screenshot","out":"shots/"})", "names a folder, not a file"},
    {R"({"cmd":"screenshot","out":"shots/.."})", "names a folder, not a file"},
    {R"({"cmd":"screenshot","out":"a\u0000b.png"})", "without a NUL"},
    {R"({"cmd":"screenshot","out":"a.png","width":540})", "\"width\" and \"height\" together"},
    {R"({"cmd":"screenshot","out":"a.png","width":0,"height":960})", "from 1 to 8192"},
    {R"({"cmd":"screenshot","out":"a.png","width":540,"height":8193})", "\"height\" of screenshot"},
    {R"({"cmd":"screenshot","out":"a.png","width":54.5,"height":96})", "\"width\" of screenshot"},
    {R"({"cmd":"screenshot","out":"a.png","size":2})", "unknown field \"size\" for screenshot"},
    {kDeepEquals.c_str(), "\"equals\" is nested deeper than 32 levels of arrays and objects"},
    {kDeepLine.c_str(), "the line is nested deeper than 32 levels"},
};

TEST(QaScriptParser, EveryBadLineIsRefusedWithItsLineNumber) {
  for (const BadLine& bad : kBadLines) {
    // The prefix holds three line breaks, after the comment, the blank line and the good command,
    // which puts the bad line at 4. Adding a line to the prefix means changing the number expected
    // below.
    const std::string script =
        std::string("# a comment\n\n{\"cmd\":\"frames\",\"n\":1}\n") + bad.line + "\n";
    const ScriptParser::Parsed parsed = ScriptParser::Parse(script);
    // An assertion that stops the test, because the next checks look inside the error. A bad line
    // that is accepted therefore also hides the table entries after it.
    ASSERT_TRUE(parsed.error) << bad.line;
    EXPECT_EQ(parsed.error->line, 4) << bad.line;
    // Matches a part only, so the table can name what matters in a message and leave the rest of
    // its wording free.
    EXPECT_THAT(parsed.error->message, HasSubstr(bad.message)) << bad.line;
    EXPECT_TRUE(parsed.commands.empty()) << "nothing of a broken script may run: " << bad.line;
  }
}

TEST(QaScriptParser, TheFirstBadLineStopsTheReading) {
  const ScriptParser::Parsed parsed =
      ScriptParser::Parse("{\"cmd\":\"dump\"}\n{\"cmd\":\"fly\"}\n{\"cmd\":\"swim\"}\n");
  ASSERT_TRUE(parsed.error);
  EXPECT_EQ(parsed.error->line, 2);
  EXPECT_THAT(parsed.error->message, HasSubstr("\"fly\""));
}

TEST(QaScriptParser, CommentsBlankLinesAndLineEndingsAreSkipped) {
  const ScriptParser::Parsed parsed = ScriptParser::Parse(
      "# hash comment\r\n"
      "// slash comment\n"
      "   \t\n"
      "  # indented comment\n"
      "\r\n"
      "  {\"cmd\":\"dump\"}  \r\n"
      "{\"cmd\":\"frames\",\"n\":2}");  // no newline at the end
  // The message is built only if the assertion fails, which is the one case where there is an
  // error to read from.
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  ASSERT_EQ(parsed.commands.size(), 2u);
  EXPECT_EQ(parsed.commands[0].line, 6);
  EXPECT_EQ(parsed.commands[0].name, "dump");
  // The last line has no line break after it and must still give a command.
  EXPECT_EQ(parsed.commands[1].line, 7);
  EXPECT_EQ(std::get<ScriptCommand::RunFrames>(parsed.commands[1].action).frames, 2);
}

// A second is 60 frames and a part of a frame counts as a whole one: 0.01 s is 0.6 frames and
// gives 1, 0.02 s is 1.2 and gives 2. The case 1.0 / 60.0 must stay at 1, so a tiny floating-point
// excess may not push it up to 2.
TEST(QaScriptParser, SecondsBecomeWholeFramesRoundedUp) {
  const struct {
    double seconds;
    std::int64_t frames;
  } kCases[] = {{0.0, 0}, {0.01, 1}, {1.0 / 60.0, 1}, {0.02, 2}, {1.0, 60}, {2.5, 150}};
  for (const auto& c : kCases) EXPECT_EQ(ScriptParser::FramesFor(c.seconds), c.frames) << c.seconds;
}

// Reads one good line for each of several commands and checks the stored types. Each std::get
// throws if the command holds another alternative, so it tests the kind of the action as well as
// its value.
TEST(QaScriptParser, NamesAreResolvedWhenTheScriptIsRead) {
  const ScriptParser::Parsed parsed =
      ScriptParser::Parse(R"({"cmd":"press","mode":"LeftCoverSneak"})"
                          "\n"
                          R"({"cmd":"key","key":"Q"})"
                          "\n"
                          R"({"cmd":"pref","key":"Level","int":5})"
                          "\n"
                          R"({"cmd":"pref","key":"Master","float":0.5})"
                          "\n"
                          R"({"cmd":"until","event":"trigger","timeout":2,"where":{"who":"rival"}})"
                          "\n"
                          R"({"cmd":"screenshot","out":"shots/a.png","width":540,"height":960})"
                          "\n"
                          R"({"cmd":"screenshot","out":"b.png"})"
                          "\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  ASSERT_EQ(parsed.commands.size(), 7u);
  EXPECT_EQ(std::get<ScriptCommand::Press>(parsed.commands[0].action).mode,
            WalkType::LeftCoverSneak);
  EXPECT_EQ(std::get<ScriptCommand::Key>(parsed.commands[1].action).key, hr::KeyCode::Q);
  const auto& level = std::get<ScriptCommand::Pref>(parsed.commands[2].action);
  // The field name "int" or "float" chooses which alternative is stored, so a whole number under
  // "int" must not end up as a float.
  EXPECT_EQ(std::get<std::int32_t>(level.value), 5);
  const auto& master = std::get<ScriptCommand::Pref>(parsed.commands[3].action);
  // 0.5 has an exact binary form, so plain equality holds here.
  EXPECT_EQ(std::get<float>(master.value), 0.5f);
  const auto& until = std::get<ScriptCommand::Until>(parsed.commands[4].action);
  // The timeout is already turned into frames by the parser: 2 s times 60 is 120.
  EXPECT_EQ(until.maxFrames, 120);
  // The inner braces are a name and value pair, which makes this a JSON object with one field and
  // not an array.
  EXPECT_EQ(until.where, nlohmann::ordered_json({{"who", "rival"}}));
  const auto& sized = std::get<ScriptCommand::Screenshot>(parsed.commands[5].action);
  EXPECT_EQ(sized.out, "shots/a.png");
  EXPECT_EQ(sized.width, 540);
  EXPECT_EQ(sized.height, 960);
  // Leaving out both sizes is allowed, while giving just one is an error in kBadLines. The absence
  // is stored as 0, which no script can write itself because the accepted range starts at 1.
  const auto& plain = std::get<ScriptCommand::Screenshot>(parsed.commands[6].action);
  EXPECT_EQ(plain.width, 0) << "the session's screen";
  EXPECT_EQ(plain.height, 0);
}

}  // namespace
}  // namespace qa_test
