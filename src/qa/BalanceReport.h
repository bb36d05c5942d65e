// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "qa/BotPlaythrough.h"
#include "qa/SessionView.h"

// Two views of the difficulty curve, written to the output folder:
// - the progression (balance.csv, balance.png): levels 1 to N played in order with the human
//   bot over R seeds, each seed a fresh install going through the real result screens (the
//   plain reward; a lost level is played again): per level the win rate, the run time's mean
//   and spread, the coins earned and the coins per minute;
// - the level table (levels.csv, levels.md): every level 1 to N on its own, from a save that
//   stands at that level, played once per seed by each of the human, perfect and idle bots:
//   per level and bot the wins and the median time of a won run.
class BalanceReport final {
 public:
  // A seed that loses one level this often in a row gives up; later levels then have fewer
  // samples (see the attempts column).
  static constexpr int kMaxTriesPerLevel = 12;
  static constexpr const char* kCsvName = "balance.csv";
  static constexpr const char* kPlotName = "balance.png";
  static constexpr const char* kTableCsvName = "levels.csv";
  static constexpr const char* kTableName = "levels.md";
  static constexpr int kOk = 0;
  static constexpr int kFailed = 1;

  struct Options {
    int levels = 0;  // 0: as many as the level table has recipes
    int runs = 20;
    std::filesystem::path out;
    SessionView::Opener open;  // the fresh installs to play, on the content to measure
    // Seeds played side by side on worker processes, each a game of its own; the report is the
    // same byte for byte whatever the number (see hr::WorkerPool).
    int workers = 1;
    bool progressBar = false;  // on stderr, where stderr is a terminal
  };

  // Per level number, over every attempt of every seed.
  struct Figures {
    int recipe = -1;
    int attempts = 0;
    int wins = 0;
    std::vector<double> seconds;  // each attempt's run time
    int coins = 0;                // paid by the result screens
    double totalSeconds = 0.0;    // start click to the next level's start screen
  };

  // One bot on one level of the table, over the seeds.
  struct Tally {
    int runs = 0;
    int wins = 0;
    std::vector<double> wonSeconds;  // the run time of each won run
  };
  struct LevelRow {
    int recipe = -1;
    std::vector<std::string> pieces;  // the recipe's templates
    Tally human, perfect, idle;
  };

  explicit BalanceReport(Options options) : options_(std::move(options)) {}

  // One progress line per seed and per level on `out`; problems on `err`.
  int Run(std::ostream& out, std::ostream& err);
  // Draws the chart of the report in the folder `report` again from its CSVs, into `out` (empty:
  // the same folder): what a change to the chart's drawing needs, without playing the levels.
  static int Redraw(const std::filesystem::path& report, const std::filesystem::path& out,
                    std::ostream& err);

  // A fresh install whose save stands at `level`, with the game and the bot seeded by `seed`:
  // one run of that level by the bot, through its result screens. Nullopt (the reason on
  // `err`) if the session or the run could not be started.
  static std::optional<BotPlaythrough::Played> PlayLevel(const SessionView::Opener& open, int level,
                                                         BotKind bot, std::uint64_t seed,
                                                         std::ostream& err);

  const std::map<int, Figures>& figures() const { return figures_; }
  const std::map<int, LevelRow>& table() const { return table_; }
  // The CSV text of the progression's figures.
  std::string Csv() const;
  // The level table as CSV, and as a Markdown table for the content's documentation.
  std::string TableCsv() const;
  std::string TableMarkdown() const;

 private:
  // The report's games as jobs for the worker pool, in the order a single worker plays them:
  // every seed's progression, then each level of the table seed by seed, its three bots in one
  // job. A job's answer is all that the report takes from it.
  int JobCount() const { return options_.runs * (1 + options_.levels); }
  std::string PlayJob(int job) const;
  bool TakeAnswer(int job, const std::string& answer, std::ostream& out, std::ostream& err);
  std::string PlaySeed(int seed) const;
  std::string PlayTableLevel(int level, int seed) const;
  bool TakeSeed(int seed, const std::string& answer, std::ostream& out, std::ostream& err);
  bool TakeTableLevel(int level, int seed, const std::string& answer, std::ostream& out,
                      std::ostream& err);
  // The number of levels when none was asked for, and each recipe's templates, from the content.
  bool ReadContent(std::ostream& err);
  bool Write(std::ostream& err) const;

  Options options_;
  std::map<int, Figures> figures_;
  std::map<int, LevelRow> table_;
  std::vector<std::vector<std::string>> recipePieces_;  // by recipe
  int stuck_ = 0;
};
