// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

// Two charts over the level number, one above the other, as a PNG: the win rate (bars, 0 to
// 100 %) and the mean run time (bars with a whisker of one standard deviation). Tick values
// are written in a small pixel font, so the picture needs no font installed.
class BalancePlot final {
 public:
  static constexpr int kWidth = 1200;  // pixels
  static constexpr int kHeight = 900;

  struct Level {
    int level = 0;
    double winRate = 0.0;  // 0..1
    double meanSeconds = 0.0;
    double sdSeconds = 0.0;
  };

  // PNG bytes; empty if the picture could not be encoded.
  static std::vector<std::uint8_t> Draw(const std::vector<Level>& levels);
};
