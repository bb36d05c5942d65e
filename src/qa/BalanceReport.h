// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <vector>

#include "qa/BotPlaythrough.h"

// Plays levels 1 to N with the human bot over R seeds, each seed a fresh install going through
// the real result screens (the plain reward; a lost level is played again), and writes per
// level the win rate, the run time's mean and spread, the coins earned and the coins per
// minute, as balance.csv and balance.png in the output folder.
class BalanceReport final {
 public:
  // A seed that loses one level this often in a row gives up; later levels then have fewer
  // samples (see the attempts column).
  static constexpr int kMaxTriesPerLevel = 12;
  static constexpr const char* kCsvName = "balance.csv";
  static constexpr const char* kPlotName = "balance.png";
  static constexpr int kOk = 0;
  static constexpr int kFailed = 1;

  struct Options {
    int levels = 0;  // 0: as many as the level table has recipes
    int runs = 20;
    std::filesystem::path out;
    std::filesystem::path resources;  // empty: the game's own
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

  explicit BalanceReport(Options options) : options_(std::move(options)) {}

  // One progress line per seed on `out`; problems on `err`.
  int Run(std::ostream& out, std::ostream& err);

  const std::map<int, Figures>& figures() const { return figures_; }
  // The CSV text of the figures gathered.
  std::string Csv() const;

 private:
  bool PlaySeed(int seed, std::ostream& out, std::ostream& err);
  bool Write(std::ostream& err) const;

  Options options_;
  std::map<int, Figures> figures_;
  int stuck_ = 0;
};
