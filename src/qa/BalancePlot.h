// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The balance report's chart, drawn from its two CSVs alone, so that it can be drawn again
// from a committed report without playing it: one chart per figure, one above the other, each
// with its title, axis titles with units, tick values and a legend, by level number:
// - the win rate of each bot (human, perfect, idle), each level played on its own (levels.csv);
// - the median run time of a won run, for the bots that win (levels.csv);
// - the coins per minute of the human bot through the result screens, levels in order
//   (balance.csv).
// Text is drawn with the game's UI font through the platform layer, so it reads the same in
// every build.
class BalancePlot final {
 public:
  static constexpr int kWidth = 1200;  // pixels
  static constexpr int kHeight = 1600;
  // One colour a bot, the same in every chart; told apart by readers with a colour deficiency.
  static constexpr std::uint32_t kHumanRgb = 0x0073b3;    // blue
  static constexpr std::uint32_t kPerfectRgb = 0xe69e00;  // orange
  static constexpr std::uint32_t kIdleRgb = 0xcc66a6;     // purple

  struct Level {
    int level = 0;
    std::optional<double> humanWinRate, perfectWinRate, idleWinRate;  // 0..1
    std::optional<double> humanSeconds, perfectSeconds;  // median of a won run; none: no win
    std::optional<double> coinsPerMinute;
  };

  // From the texts of balance.csv and levels.csv. Nothing, with the file, line and column at
  // fault in `error`, for a CSV that lacks a column or holds something other than a number.
  static std::optional<std::vector<Level>> FromCsv(std::string_view progression,
                                                   std::string_view table, std::string& error);
  // PNG bytes; empty, with the reason in `error`, if the font or the encoder fails.
  static std::vector<std::uint8_t> Draw(const std::vector<Level>& levels, std::string& error);
};
