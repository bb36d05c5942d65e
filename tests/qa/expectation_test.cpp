// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "qa/ScriptExpectation.h"
#include "qa/StateDump.h"

namespace qa_test {
namespace {

using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;

// A dump-like document to check against.
const Json& Document() {
  // Parsed once, on the first call, and shared by the tests as a const reference, so the pointers
  // that StateDump::At returns into it stay valid while the tests run.
  static const Json document = Json::parse(R"({
    "level": {"TempGem": 3, "IsPlay": true, "Buttons": ["Crawl", "Sneak"]},
    "runner": {"NowType": "Crawl", "Speed": 2.88, "SpeedBouns": 0.2,
               "position": [9.5, 0.0, -1.25]},
    "prefs": {"Level": 2, "Master": 0.5}
  })");
  return document;
}

struct Case {
  const char* expect;   // the fields of the expect line
  const char* failure;  // nullptr when it holds, else a part of the message
};

// The failure texts are searched for as substrings, so a row may give just the part that matters
// to it. In the near rows 2.88 is 0.02 away from 2.9, inside a tolerance of 0.05 but outside 0.01.
// Master at 0.5 is exactly 0.25 from 0.75, and binary floating point holds these three numbers
// exactly, so rounding cannot blur the test of the inclusive edge.
const Case kCases[] = {
    // equals: any JSON value; numbers by value
    {R"({"path":"runner.NowType","equals":"Crawl"})", nullptr},
    {R"({"path":"runner.NowType","equals":"Run"})",
     R"(expect runner.NowType equals "Run", but it is "Crawl")"},
    {R"({"path":"level.TempGem","equals":3.0})", nullptr},
    {R"({"path":"level.TempGem","equals":"3"})", R"(but it is 3)"},
    {R"({"path":"level.IsPlay","equals":true})", nullptr},
    {R"({"path":"level.IsPlay","equals":1})", "but it is true"},
    {R"({"path":"level.Buttons","equals":["Crawl","Sneak"]})", nullptr},
    {R"({"path":"level.Buttons","equals":["Sneak","Crawl"]})", R"(but it is ["Crawl","Sneak"])"},
    {R"({"path":"runner.SpeedBouns","equals":0.2})", nullptr},
    // near: both sides of the tolerance, which is inclusive
    {R"({"path":"runner.Speed","near":2.9,"tol":0.05})", nullptr},
    {R"({"path":"runner.Speed","near":2.9,"tol":0.01})",
     "expect runner.Speed near 2.9 (tol 0.01), but it is 2.88"},
    {R"({"path":"prefs.Master","near":0.75,"tol":0.25})", nullptr},
    {R"({"path":"runner.position","near":[9.5,0.1,-1.25],"tol":0.1})", nullptr},
    {R"({"path":"runner.position","near":[9.5,0.2,-1.25],"tol":0.1})", "but it is [9.5,0.0,-1.25]"},
    {R"({"path":"runner.position","near":[9.5,0.0],"tol":0.1})", "near [9.5,0.0]"},
    {R"({"path":"runner.NowType","near":1,"tol":1})", R"(but it is "Crawl")"},
    // gt and lt are strict; together they make a range
    {R"({"path":"level.TempGem","gt":2})", nullptr},
    {R"({"path":"level.TempGem","gt":3})", "expect level.TempGem gt 3, but it is 3"},
    {R"({"path":"level.TempGem","lt":3})", "lt 3, but it is 3"},
    {R"({"path":"level.TempGem","gt":2,"lt":4})", nullptr},
    {R"({"path":"level.TempGem","gt":2,"lt":2.5})", "lt 2.5"},
    {R"({"path":"level.IsPlay","gt":0})", "but it is true"},
    // a path that leads nowhere names the path
    {R"({"path":"runner.Fly","equals":1})", "the dump has no runner.Fly"},
    {R"({"path":"runner.position.3","near":0,"tol":1})", "the dump has no runner.position.3"},
};

TEST(QaExpectation, OperatorsAgainstTheDump) {
  for (const Case& c : kCases) {
    auto parsed = ScriptExpectation::Parse(Json::parse(c.expect));
    // Parse gives a variant, and std::get would throw on the wrong alternative, so a row that does
    // not parse ends the test here with its text.
    ASSERT_TRUE(std::holds_alternative<ScriptExpectation>(parsed)) << c.expect;
    const auto& expectation = std::get<ScriptExpectation>(parsed);
    // At gives a null pointer for a path that leads nowhere. It is passed straight on because
    // Check itself turns it into the "the dump has no" message that the last rows expect.
    const auto failure = expectation.Check(StateDump::At(Document(), expectation.path()));
    if (!c.failure) {
      EXPECT_FALSE(failure) << c.expect << ": " << failure.value_or("");
    } else {
      ASSERT_TRUE(failure) << c.expect;
      EXPECT_THAT(*failure, HasSubstr(c.failure)) << c.expect;
    }
  }
}

// A path is split at dots: a step into an object is a key, matched by case, and a step into an
// array is an index counted from 0. With three numbers in position, 2 is the last index and 3
// leads nowhere, as do -1, x and 1x. An empty step or a step into a string finds nothing either.
TEST(QaExpectation, PathsStepThroughObjectsAndArrays) {
  const struct {
    const char* path;
    const char* value;  // nullptr: no value there
  } kPaths[] = {
      {"runner.NowType", R"("Crawl")"},
      {"runner.position.0", "9.5"},
      {"runner.position.2", "-1.25"},
      {"level.Buttons.1", R"("Sneak")"},
      {"prefs", R"({"Level":2,"Master":0.5})"},
      {"runner.position.3", nullptr},
      {"runner.position.-1", nullptr},
      {"runner.position.x", nullptr},
      {"runner.position.1x", nullptr},
      {"runner.NowType.0", nullptr},
      {"runner..NowType", nullptr},
      {"runner.nowtype", nullptr},
  };
  for (const auto& p : kPaths) {
    const Json* found = StateDump::At(Document(), p.path);
    if (!p.value) {
      EXPECT_EQ(found, nullptr) << p.path;
    } else {
      ASSERT_NE(found, nullptr) << p.path;
      EXPECT_EQ(*found, Json::parse(p.value)) << p.path;
    }
  }
}

TEST(QaExpectation, AValueNestedBeyondTheLimitIsRefusedBeforeItIsCopied) {
  auto Nested = [](int depth) {
    // Nested(3) gives [[[]]], so the depth counts the arrays including the innermost empty one.
    return Json::parse(std::string(static_cast<std::size_t>(depth), '[') +
                       std::string(static_cast<std::size_t>(depth), ']'));
  };
  // The limit itself must pass and one more must fail. At 100000 a copy that calls itself once per
  // level could use up the stack, so the depth has to be checked before a copy is made.
  for (const int depth :
       {ScriptExpectation::kMaxNesting, ScriptExpectation::kMaxNesting + 1, 100000}) {
    const auto parsed = ScriptExpectation::Parse({{"path", "level"}, {"equals", Nested(depth)}});
    const auto* message = std::get_if<std::string>(&parsed);
    if (depth <= ScriptExpectation::kMaxNesting) {
      EXPECT_EQ(message, nullptr) << depth;
      continue;
    }
    ASSERT_NE(message, nullptr) << depth;
    EXPECT_THAT(*message, HasSubstr("nested deeper than 32 levels")) << depth;
  }
}

}  // namespace
}  // namespace qa_test
