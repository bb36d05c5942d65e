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

TEST(QaBalanceReport, OneSeedOverThePinnedLevelsWritesTheTableAndThePlot) {
  hr::Debug::SetConsoleEnabled(false);
  hr::test::TempDir folder;
  BalanceReport::Options options;
  options.levels = 2;
  options.runs = 1;
  options.out = folder.path() / "report";
  options.resources = QaResources();
  BalanceReport report(options);
  std::ostringstream out, err;
  ASSERT_EQ(report.Run(out, err), BalanceReport::kOk) << err.str();
  EXPECT_THAT(out.str(), StartsWith("seed 1: "));

  std::ifstream csv(options.out / BalanceReport::kCsvName);
  std::string header, row;
  std::getline(csv, header);
  EXPECT_EQ(header,
            "level,recipe,attempts,wins,win_rate,mean_seconds,sd_seconds,coins_per_attempt,"
            "coins_per_minute");
  std::vector<std::string> rows;
  while (std::getline(csv, row)) rows.push_back(row);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_THAT(rows[0], StartsWith("1,1,"));
  EXPECT_THAT(rows[1], StartsWith("2,2,"));
  for (const auto& [level, figures] : report.figures()) {
    EXPECT_GE(figures.wins, 1) << "a seed stops only after a win or a give-up";
    EXPECT_EQ(static_cast<int>(figures.seconds.size()), figures.attempts);
  }

  // Each level on its own, once per bot: the pinned level 1 is Crawl_1 and Sneak_1.
  std::ifstream levels(options.out / BalanceReport::kTableCsvName);
  std::getline(levels, header);
  EXPECT_THAT(header, StartsWith("level,recipe,pieces,runs,human_wins,"));
  std::vector<std::string> levelRows;
  while (std::getline(levels, row)) levelRows.push_back(row);
  ASSERT_EQ(levelRows.size(), 2u);
  EXPECT_THAT(levelRows[0], StartsWith("1,1,Crawl_1 Sneak_1,1,"));
  for (const auto& [level, played] : report.table()) {
    EXPECT_EQ(played.human.runs, 1) << level;
    EXPECT_EQ(played.perfect.wins, 1) << level;
    EXPECT_EQ(played.idle.wins, 0) << level;
  }
  std::ifstream markdown(options.out / BalanceReport::kTableName);
  const std::string table{std::istreambuf_iterator<char>(markdown), {}};
  EXPECT_THAT(table, HasSubstr("--levels 2 --runs 1"));
  EXPECT_THAT(table, HasSubstr("| 1 | 1 | Crawl_1, Sneak_1 | "));

  std::ifstream png(options.out / BalanceReport::kPlotName, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), {}};
  const auto picture = hr::Texture2D::Decode(bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), BalancePlot::kWidth);
}

std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Seeds played side by side on worker processes come back to the very report of one worker:
// the same files to the byte and the same progress lines in the same order.
TEST(QaBalanceReport, ManyWorkersWriteTheBytesOfOne) {
  hr::Debug::SetConsoleEnabled(false);
  hr::test::TempDir folder;
  struct Written {
    std::string out, files[4];
  };
  auto write = [&](int workers) {
    BalanceReport::Options options;
    options.levels = 2;
    options.runs = 3;
    options.workers = workers;
    options.out = folder.path() / std::to_string(workers);
    options.resources = QaResources();
    std::ostringstream out, err;
    EXPECT_EQ(BalanceReport(options).Run(out, err), BalanceReport::kOk) << err.str();
    Written written{out.str(), {}};
    const char* names[] = {BalanceReport::kCsvName, BalanceReport::kPlotName,
                           BalanceReport::kTableCsvName, BalanceReport::kTableName};
    for (int i = 0; i < 4; ++i) written.files[i] = Slurp(options.out / names[i]);
    return written;
  };
  const Written one = write(1);
  const Written many = write(4);
  EXPECT_THAT(one.out, HasSubstr("seed 3: "));
  EXPECT_EQ(many.out, one.out);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(one.files[i].empty()) << i;
    EXPECT_TRUE(many.files[i] == one.files[i]) << "file " << i << " differs";
  }
}

TEST(QaBalanceReport, AnOutputThatIsAFileIsRefusedAndLeftAlone) {
  hr::test::TempDir folder;
  const auto taken = folder.path() / "taken";
  std::ofstream(taken) << "keep me";
  BalanceReport::Options options;
  options.runs = 1;
  options.out = taken;
  options.resources = QaResources();
  std::ostringstream out, err;
  EXPECT_EQ(BalanceReport(options).Run(out, err), BalanceReport::kFailed);
  EXPECT_THAT(err.str(), HasSubstr("cannot make the output folder"));
  std::ifstream kept(taken);
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
}

}  // namespace
}  // namespace qa_test
