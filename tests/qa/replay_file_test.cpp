// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Time.h"
#include "qa/replay/ReplayFile.h"
#include "support/AppTestSupport.h"

namespace qa_test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A recording with something in every field: odd frame times and click positions that only
// survive the file if they are written exactly.
ReplayFile Sample() {
  ReplayFile replay;
  // The values follow the header's order: game, content, seed, screen, prefs, answers. The content
  // hash begins with a zero digit, so it fills its 16 hex digits only when padded. The largest
  // 64-bit seed would not survive a trip through a double, and 2147483647 is the top of the int32
  // range. The damage rows below search for these very texts, so a value changed here must be
  // changed there too.
  replay.header = {
      std::string(ReplayFile::GameVersion()),
      0x0123456789abcdefull,
      std::numeric_limits<std::uint64_t>::max(),
      {540, 960},
      {{"Gold", std::int32_t{-7}}, {"Level", std::int32_t{2147483647}}, {"Volume", 0.1f}},
      {{0, "notch", "1_0,0,1080,80"}}};
  ReplayFrame first;
  // Widened to a double, this float is written as 0.01666666753590107, the text that the row with
  // a negative frame time looks for.
  first.dt = 1.0f / 60.0f;
  first.trace = 42;
  ReplayFrame second;
  second.dt = 0.0173912f;
  // Only this frame has a screen, keys, clicks and answers. Its neighbours leave them empty, so a
  // value carried over from one frame line to the next would show in the comparison.
  second.screen = glm::ivec2{1080, 1920};
  second.keys = {hr::KeyCode::Space, hr::KeyCode::Alpha3};
  second.clicks = {{270.25f, 1650.1f}, {0.0f, 3.3333333f}};
  // Two answers on one channel in one frame, the second of them empty: both must come back, in
  // this order. The 2 is the frame's own number, counted from 1.
  second.answers = {{2, "ads.rewarded", "watch"}, {2, "ads.rewarded", ""}};
  ReplayFrame last;
  // The upper limit itself, 0.25 seconds, must still be accepted; a damage row tries 0.5, which is
  // past it.
  last.dt = hr::Time::kLongestFrame;
  replay.frames = {first, second, last};
  replay.complete = true;
  return replay;
}

// Builds the lines of a recording: the header at index 0, one line per frame, then the closing
// line unless `closed` is false, as when the game stops early. Each line brings its own line
// break, since Join() puts nothing between them.
std::vector<std::string> Lines(const ReplayFile& replay, bool closed = true) {
  std::vector<std::string> lines{ReplayFile::HeaderLine(replay.header)};
  std::uint64_t sum = ReplayFile::kSumSeed;
  for (std::size_t i = 0; i < replay.frames.size(); ++i) {
    lines.push_back(ReplayFile::FrameLine(static_cast<std::int64_t>(i) + 1, replay.frames[i]));
    // Each frame line is folded into the sum of those before it, so their order counts; the header
    // is left out. For Sample() the closing line gets the count 3 and the sum after the third
    // frame.
    sum = ReplayFile::FrameSum(sum, lines.back());
  }
  if (closed)
    lines.push_back(ReplayFile::EndLine(static_cast<std::int64_t>(replay.frames.size()), sum));
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

// Changes the first match only, so "{" in a header line hits the opening brace. A text that is not
// found fails here, which tells a row that no longer fits the sample from a parser that let the
// damage through.
std::string Replace(std::string line, const std::string& from, const std::string& to) {
  const std::size_t at = line.find(from);
  EXPECT_NE(at, std::string::npos) << from << " in " << line;
  if (at != std::string::npos) line.replace(at, from.size(), to);
  return line;
}

// Compares the bytes, because == takes 0.0f and -0.0f for equal and a NaN for different from
// itself.
bool SameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ReplayFileTest, EveryFieldComesBackExactly) {
  const ReplayFile written = Sample();
  const ReplayFile::Loaded loaded = ReplayFile::Parse(Join(Lines(written)), "bug.replay");
  // Ends the test on a refused file, since the lines below dereference the loaded replay.
  ASSERT_TRUE(loaded) << loaded.error;
  const ReplayFile& read = *loaded.replay;
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(loaded.notice, "");
  EXPECT_EQ(read.header.game, written.header.game);
  EXPECT_EQ(read.header.content, written.header.content);
  EXPECT_EQ(read.header.seed, written.header.seed);
  EXPECT_EQ(read.header.screen, written.header.screen);
  ASSERT_EQ(read.header.prefs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.header.prefs[i].key, written.header.prefs[i].key);
    EXPECT_EQ(read.header.prefs[i].value, written.header.prefs[i].value);
  }
  EXPECT_EQ(read.header.answers, written.header.answers);
  // The loop indexes both lists by one counter, so unequal sizes must end the test before it.
  ASSERT_EQ(read.frames.size(), written.frames.size());
  for (std::size_t i = 0; i < read.frames.size(); ++i) {
    SCOPED_TRACE(i);
    const ReplayFrame& a = read.frames[i];
    const ReplayFrame& b = written.frames[i];
    EXPECT_TRUE(SameBits(a.dt, b.dt)) << a.dt << " " << b.dt;
    EXPECT_EQ(a.screen, b.screen);
    EXPECT_EQ(a.keys, b.keys);
    ASSERT_EQ(a.clicks.size(), b.clicks.size());
    for (std::size_t c = 0; c < a.clicks.size(); ++c)
      EXPECT_TRUE(SameBits(a.clicks[c].x, b.clicks[c].x) && SameBits(a.clicks[c].y, b.clicks[c].y));
    EXPECT_EQ(a.answers, b.answers);
    EXPECT_EQ(a.trace, b.trace);
  }
}

TEST(ReplayFileTest, ARecordingCutOffByAStoppedGameStillPlaysWhatItHolds) {
  const std::vector<std::string> lines = Lines(Sample(), false);
  const ReplayFile::Loaded unclosed = ReplayFile::Parse(Join(lines), "bug.replay");
  ASSERT_TRUE(unclosed) << unclosed.error;
  EXPECT_FALSE(unclosed.replay->complete);
  EXPECT_EQ(unclosed.replay->frames.size(), 3u);
  EXPECT_THAT(unclosed.notice, HasSubstr("bug.replay: the recording stops after frame 3"));

  std::string halfLine = Join(lines);
  // Without a closing line the last line is frame 3, so this takes off the second half of that
  // line along with its line break. Frames 1 and 2 stay whole, and they are what the replay keeps.
  halfLine.resize(halfLine.size() - lines.back().size() / 2);
  const ReplayFile::Loaded cut = ReplayFile::Parse(halfLine, "bug.replay");
  ASSERT_TRUE(cut) << cut.error;
  EXPECT_EQ(cut.replay->frames.size(), 2u);
  EXPECT_THAT(cut.notice, HasSubstr("after frame 2 without its closing line and with its last "
                                    "line cut off"));
}

// Each row damages one line of the sample (0: the header, 1-3: frames, 4: the closing line).
struct Damage {
  const char* name;
  // An index into Lines(), one less than the line number in the message: damage at index 2 is
  // reported as ":3:".
  std::size_t line;
  std::string from, to;
  std::string expected;  // in the message, after "bug.replay"
};

TEST(ReplayFileTest, ADamagedOrForeignFileIsRefusedSayingWhereAndWhat) {
  const std::string version(ReplayFile::GameVersion());
  const std::vector<Damage> rows{
      {"not JSON", 0, "{", "garbage", ": not a Hush Run replay"},
      {"another program's file", 0, R"("replay":"hushrun")", R"("replay":"other")",
       ": not a Hush Run replay"},
      {"a newer format", 0, R"("format":1)", R"("format":2)",
       ": replay format 2; this game reads format 1"},
      {"another game version", 0, R"("game":")" + version, R"("game":"9.9)",
       ": recorded by Hush Run 9.9; this is Hush Run " + version + ", which cannot replay it"},
      {"a bad content hash", 0, R"("content":"0123456789abcdef")", R"("content":"0123")",
       ":1: \"content\" must be 16 hex digits"},
      {"a negative seed", 0, R"("seed":18446744073709551615)", R"("seed":-1)",
       ":1: \"seed\" must be"},
      {"a preference out of range", 0, "2147483647", "2147483648", ":1: an int preference must be"},
      {"a preference of two types", 0, R"({"key":"Gold","int":-7})",
       R"({"key":"Gold","int":-7,"float":1})", ":1: preference \"Gold\" needs one of"},
      {"a preference twice", 0, R"("key":"Level")", R"("key":"Gold")",
       ":1: preference \"Gold\" is there twice"},
      {"an unknown header field", 0, R"("seed")", R"("path":"/etc/passwd","seed")",
       ":1: unknown field \"path\""},
      {"a frame missing", 2, R"("f":2)", R"("f":3)", ":3: frame 3 where frame 2 belongs"},
      {"a negative frame time", 1, R"("dt":0.01666666753590107)", R"("dt":-0.01)",
       ":2: \"dt\" must be seconds from 0 to 0.25"},
      {"a frame time past the clamp", 3, R"("dt":0.25)", R"("dt":0.5)",
       ":4: \"dt\" must be seconds"},
      {"an unknown key", 2, R"("Space")", R"("Tab")", ":3: \"Tab\" is not a key"},
      {"a click far outside", 2, "[270.25", "[1e300", ":3: a click's x must be a number"},
      {"a screen without pixels", 2, "[1080,1920]", "[0,1920]", ":3: the screen's width must be"},
      {"a bad SDK channel", 2, R"("ads.rewarded","watch")", R"("../ads","watch")",
       ":3: \"../ads\" is not an SDK channel"},
      {"an unknown frame field", 1, R"("trace")", R"("save")", ":2: unknown field \"save\""},
      {"a frame that is not an object", 1, R"({"f":1)", R"([{"f":1)", ":2: not a JSON object"},
      {"a changed frame time", 3, "0.25", "0.125",
       ":5: the frames do not match the closing line's checksum"},
      {"a wrong frame count", 4, R"("end":3)", R"("end":4)",
       ":5: the closing line counts 4 frames, the file holds 3"},
  };
  for (const Damage& row : rows) {
    SCOPED_TRACE(row.name);
    // Built anew for each row, so that the damage of one row does not reach the next.
    std::vector<std::string> lines = Lines(Sample());
    // Damage to a frame line also breaks the checksum, yet most of those rows expect the line's
    // own error, so a frame's content must be checked before the closing line is compared.
    lines[row.line] = Replace(lines[row.line], row.from, row.to);
    const ReplayFile::Loaded loaded = ReplayFile::Parse(Join(lines), "bug.replay");
    EXPECT_FALSE(loaded);
    EXPECT_THAT(loaded.error, HasSubstr("bug.replay" + row.expected));
  }
}

TEST(ReplayFileTest, SizesAreBoundedAndNothingFollowsTheClosingLine) {
  std::vector<std::string> lines = Lines(Sample());
  const std::string tooMany = "[" + std::string(ReplayFile::kMaxEventsPerFrame, ' ') + "]";
  std::string keys = R"("keys":[)";
  // Counting from 0 up to and including the limit gives 65 keys, one more than the 64 allowed. The
  // comma after the last key then becomes the closing bracket.
  for (std::size_t i = 0; i <= ReplayFile::kMaxEventsPerFrame; ++i) keys += R"("1",)";
  keys.back() = ']';
  const struct {
    const char* name;
    std::string text;
    std::string expected;
  } rows[] = {
      {"a line after the end", Join(lines) + lines[1],
       "bug.replay:6: a line after the closing line"},
      {"too many keys", Join({lines[0], Replace(lines[1], R"("trace")", keys + R"(,"trace")")}),
       "bug.replay:2: \"keys\" holds 65 entries, more than 64"},
      {"an endless line", Join({lines[0], std::string(ReplayFile::kMaxLineBytes + 1, ' ') + "x\n"}),
       "bug.replay:2: longer than 65536 bytes"},
      {"an empty file", "", "bug.replay: not a Hush Run replay"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ReplayFile::Loaded loaded = ReplayFile::Parse(row.text, "bug.replay");
    EXPECT_FALSE(loaded);
    EXPECT_THAT(loaded.error, HasSubstr(row.expected));
  }
}

TEST(ReplayFileTest, AFileThatCannotBeReadIsNamed) {
  app_test::TempDir dir;
  // The folder is new and holds no such file. Only the end of the path is checked, since the
  // folder's own path is not known beforehand.
  const ReplayFile::Loaded missing = ReplayFile::Read(dir.path() / "none.replay");
  EXPECT_FALSE(missing);
  EXPECT_THAT(missing.error, HasSubstr("none.replay: cannot read the replay"));
  app_test::WriteFile(dir.path() / "bug.replay", Join(Lines(Sample())));
  EXPECT_TRUE(ReplayFile::Read(dir.path() / "bug.replay"));
}

}  // namespace
}  // namespace qa_test
