// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "QaTestSupport.h"
#include "platform/render/Texture2D.h"
#include "qa/BalancePlot.h"
#include "qa/BalanceReport.h"
#include "support/TempDir.h"

namespace qa_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Plays the balance report against the QA resources and checks the files it leaves behind, then
// checks the plot's CSV reader and its drawing against the report kept under docs/balance. The
// report tests share one shape: an Options with a fresh-install session factory, an output path
// inside a TempDir, and a Run whose progress and error text go to two string streams. The plot
// tests find their input through HR_SOURCE_DIR, so they need the source tree when they run.
TEST(QaBalanceReport, OneSeedOverThePinnedLevelsWritesTheTableAndThePlot) {
  hr::Debug::SetConsoleEnabled(false);
  hr::test::TempDir folder;
  BalanceReport::Options options;
  options.levels = 2;
  options.runs = 1;
  options.out = folder.path() / "report";
  options.open = app::GameSession::FreshInstalls(QaResources());
  BalanceReport report(options);
  std::ostringstream out, err;
  ASSERT_EQ(report.Run(out, err), BalanceReport::kOk) << err.str();
  EXPECT_THAT(out.str(), StartsWith("seed 1: "));

  std::ifstream csv(options.out / BalanceReport::kCsvName);
  std::string header, row;
  // The header is taken off first, so the loop below collects data rows only.
  std::getline(csv, header);
  EXPECT_EQ(header,
            "level,recipe,attempts,wins,win_rate,mean_seconds,sd_seconds,coins_per_attempt,"
            "coins_per_minute");
  std::vector<std::string> rows;
  while (std::getline(csv, row)) rows.push_back(row);
  // Stops here on a wrong count, because the next lines index both rows.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_THAT(rows[0], StartsWith("1,1,"));
  EXPECT_THAT(rows[1], StartsWith("2,2,"));
  for (const auto& [level, figures] : report.figures()) {
    EXPECT_GE(figures.wins, 1) << "a seed stops only after a win or a give-up";
    // Lost attempts have a time too, so there is one entry per attempt and not one per win.
    EXPECT_EQ(static_cast<int>(figures.seconds.size()), figures.attempts);
  }

  // Each level on its own, once per bot: the pinned level 1 is Crawl_1 and Sneak_1.
  std::ifstream levels(options.out / BalanceReport::kTableCsvName);
  // A stream that failed to open would leave the earlier header in place. That one has "attempts"
  // where "pieces" is expected, so the check still fails.
  std::getline(levels, header);
  EXPECT_THAT(header, StartsWith("level,recipe,pieces,runs,human_wins,"));
  std::vector<std::string> levelRows;
  while (std::getline(levels, row)) levelRows.push_back(row);
  ASSERT_EQ(levelRows.size(), 2u);
  // The pieces are joined by a space here because a comma would split the CSV column; the Markdown
  // table below joins the same names with a comma. The last 1 is the run count.
  EXPECT_THAT(levelRows[0], StartsWith("1,1,Crawl_1 Sneak_1,1,"));
  // With one run per bot a win count can only be 0 or 1. The human bot's result is left open; only
  // the perfect and idle bots are held to an outcome.
  for (const auto& [level, played] : report.table()) {
    EXPECT_EQ(played.human.runs, 1) << level;
    EXPECT_EQ(played.perfect.wins, 1) << level;
    EXPECT_EQ(played.idle.wins, 0) << level;
  }
  std::ifstream markdown(options.out / BalanceReport::kTableName);
  const std::string table{std::istreambuf_iterator<char>(markdown), {}};
  EXPECT_THAT(table, HasSubstr("--levels 2 --runs 1"));
  EXPECT_THAT(table, HasSubstr("| 1 | 1 | Crawl_1, Sneak_1 | "));

  // Binary mode keeps newline translation from altering the picture's bytes before they are
  // decoded.
  std::ifstream png(options.out / BalanceReport::kPlotName, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), {}};
  const auto picture = hr::Texture2D::Decode(bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), BalancePlot::kWidth);
}

// A file that cannot be opened comes back as an empty string, not as an error, so callers have to
// check for emptiness themselves.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Seeds played side by side on worker processes come back to the very report of one worker:
// the same files to the byte and the same progress lines in the same order.
TEST(QaBalanceReport, ManyWorkersWriteTheBytesOfOne) {
  hr::Debug::SetConsoleEnabled(false);
  hr::test::TempDir folder;
  // The entries of files follow the order of names in the lambda below. Another output file means
  // changing the array size, the list and both loop bounds.
  struct Written {
    std::string out, files[4];
  };
  // Each worker count gets its own folder, "1" or "4", so the second run cannot overwrite the
  // first. It also means that a report naming its folder or its worker count would break the
  // comparison.
  auto write = [&](int workers) {
    BalanceReport::Options options;
    options.levels = 2;
    // Three seeds for four workers also covers the case of more workers than work.
    options.runs = 3;
    options.workers = workers;
    options.out = folder.path() / std::to_string(workers);
    options.open = app::GameSession::FreshInstalls(QaResources());
    std::ostringstream out, err;
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a lambda returning
    // Written cannot do.
    EXPECT_EQ(BalanceReport(options).Run(out, err), BalanceReport::kOk) << err.str();
    Written written{out.str(), {}};
    const char* names[] = {BalanceReport::kCsvName, BalanceReport::kPlotName,
                           BalanceReport::kTableCsvName, BalanceReport::kTableName};
    for (int i = 0; i < 4; ++i) written.files[i] = Slurp(options.out / names[i]);
    return written;
  };
  const Written one = write(1);
  const Written many = write(4);
  // Shows that the last seed was reached; two reports that both stopped early would still equal
  // each other.
  EXPECT_THAT(one.out, HasSubstr("seed 3: "));
  EXPECT_EQ(many.out, one.out);
  for (int i = 0; i < 4; ++i) {
    // Two missing files would both read as empty and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(one.files[i].empty()) << i;
    // Compared as a bool so that a failure prints the file's index and not the bytes of a picture.
    EXPECT_TRUE(many.files[i] == one.files[i]) << "file " << i << " differs";
  }
}

TEST(QaBalanceReport, AnOutputThatIsAFileIsRefusedAndLeftAlone) {
  hr::test::TempDir folder;
  const auto taken = folder.path() / "taken";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // report runs.
  std::ofstream(taken) << "keep me";
  BalanceReport::Options options;
  options.runs = 1;
  options.out = taken;
  options.open = app::GameSession::FreshInstalls(QaResources());
  std::ostringstream out, err;
  EXPECT_EQ(BalanceReport(options).Run(out, err), BalanceReport::kFailed);
  EXPECT_THAT(err.str(), HasSubstr("cannot make the output folder"));
  std::ifstream kept(taken);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
}

// Like Slurp, gives an empty string for a file that cannot be opened.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::filesystem::path CommittedReport() {
  return std::filesystem::path(HR_SOURCE_DIR) / "docs" / "balance";
}

// The expected numbers are those of the report in docs/balance, so playing that report anew means
// updating them here.
TEST(QaBalancePlot, ReadsEachFigureOfTheCommittedReportsCsvs) {
  std::string error;
  const auto levels =
      BalancePlot::FromCsv(ReadFile(CommittedReport() / BalanceReport::kCsvName),
                           ReadFile(CommittedReport() / BalanceReport::kTableCsvName), error);
  ASSERT_TRUE(levels) << error;
  ASSERT_EQ(levels->size(), 50u);
  const BalancePlot::Level& first = levels->front();
  EXPECT_EQ(first.level, 1);
  EXPECT_EQ(first.humanWinRate, 1.0);  // levels.csv: 200 of 200
  EXPECT_EQ(first.perfectWinRate, 1.0);
  EXPECT_EQ(first.idleWinRate, 0.0);    // idle_wins over runs
  // Compared exactly: this holds as long as the reader keeps the parsed number as it is, without
  // rounding or rescaling.
  EXPECT_EQ(first.humanSeconds, 34.5);  // the median of the won runs
  EXPECT_EQ(first.perfectSeconds, 30.6);
  EXPECT_EQ(first.coinsPerMinute, 22.24);  // balance.csv
}

TEST(QaBalancePlot, ACsvItCannotReadIsNamedWithTheLineAndColumn) {
  // This CSV is well formed, so the error can only come from the table passed beside it.
  const std::string progression = "level,coins_per_minute\n1,20.5\n";
  struct Row {
    std::string table;
    std::string told;
  };
  const std::vector<Row> rows{
      {"level,runs,idle_wins\n1,10,0\n", "levels.csv: no column human_win_rate"},
      {"level,runs,idle_wins,human_win_rate,perfect_win_rate,human_median_seconds,"
       "perfect_median_seconds\n1,10,0,0.5,1.0,thirty,20\n",
       "levels.csv:2: human_median_seconds: \"thirty\" is not a number"},
  };
  for (const Row& row : rows) {
    std::string error;
    EXPECT_FALSE(BalancePlot::FromCsv(progression, row.table, error)) << row.told;
    EXPECT_EQ(error, row.told);
  }
}

// Counts exact matches of the red, green and blue bytes and ignores alpha. The bytes 0x12, 0x34,
// 0x56 join to 0x123456, so rgb has red in its high byte.
int PixelsOf(const hr::Texture2D& picture, std::uint32_t rgb) {
  const auto& bytes = picture.pixels();
  int count = 0;
  // Adding to i and not subtracting from size() keeps an empty buffer from wrapping around, and
  // skips an incomplete last pixel.
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
    count += ((std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) |
              bytes[i + 2]) == rgb;
  return count;
}

// The committed chart is the drawing of the committed CSVs, as --balance-chart draws it: a
// change to the drawing shows here until the chart is drawn again.
TEST(QaBalancePlot, TheCommittedChartIsTheDrawingOfTheCommittedCsvs) {
  hr::test::TempDir folder;
  std::ostringstream err;
  // Reads the CSVs from docs/balance but draws into the temporary folder, so the chart it is
  // compared with stays untouched.
  ASSERT_EQ(BalanceReport::Redraw(CommittedReport(), folder.path(), err), BalanceReport::kOk)
      << err.str();
  const std::string drawn = ReadFile(folder.path() / BalanceReport::kPlotName);
  const std::vector<std::uint8_t> bytes(drawn.begin(), drawn.end());
  const auto picture = hr::Texture2D::Decode(bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), BalancePlot::kWidth);
  EXPECT_EQ(picture->height(), BalancePlot::kHeight);
  // Each bot in its own colour: its line, its dots and its swatch in the legend.
  for (const std::uint32_t bot :
       {BalancePlot::kHumanRgb, BalancePlot::kPerfectRgb, BalancePlot::kIdleRgb})
    EXPECT_GT(PixelsOf(*picture, bot), 500) << std::hex << bot;
  EXPECT_TRUE(drawn == ReadFile(CommittedReport() / BalanceReport::kPlotName))
      << "docs/balance/balance.png is not the drawing of its CSVs: run "
         "hushrun --balance-chart docs/balance";
}

}  // namespace
}  // namespace qa_test
