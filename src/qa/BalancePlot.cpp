// SPDX-License-Identifier: MIT
#include "qa/BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Texture2D.h"

namespace {

// Draws level statistics as a PNG with two stacked bar charts: win rates above, mean times with a
// deviation whisker below. Draw works out the layout and the time scale, Chart turns values into
// pixel rows, and Canvas paints boxes and dot text into the image. Later boxes overwrite earlier
// ones, so the axes come first, then each bar, then its whisker.
constexpr int kMarginLeft = 90;  // pixels, room for the tick values
constexpr int kMarginRight = 30;
constexpr int kMarginTop = 30;
constexpr int kGap = 70;  // between the two charts
constexpr int kMarginBottom = 50;
constexpr int kTicks = 4;              // gridlines above the baseline
constexpr int kGlyphScale = 3;         // pixels per font dot
// Also keeps the time chart's maximum above zero, which Chart::Y divides by; with no levels the
// axis ends at 20.
constexpr double kMinTimeAxis = 10.0;  // seconds

constexpr hr::Color kBackground{1.0f, 1.0f, 1.0f, 1.0f};
constexpr hr::Color kGrid{0.85f, 0.86f, 0.9f, 1.0f};
constexpr hr::Color kAxis{0.2f, 0.2f, 0.25f, 1.0f};
constexpr hr::Color kWinBar{0.2f, 0.65f, 0.35f, 1.0f};
constexpr hr::Color kTimeBar{0.25f, 0.45f, 0.85f, 1.0f};
constexpr hr::Color kWhisker{0.1f, 0.1f, 0.15f, 1.0f};

// Digits, '.', '%' and 's' in a 3 x 5 dot font, rows top to bottom, bit 2 the left dot.
int GlyphRow(char c, int row) {
  static constexpr int kDigits[10][5] = {
      {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
      {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};
  static constexpr int kPercent[5] = {5, 1, 2, 4, 5};
  static constexpr int kSeconds[5] = {0, 3, 6, 3, 6};
  if (c >= '0' && c <= '9') return kDigits[c - '0'][row];
  if (c == '%') return kPercent[row];
  if (c == 's') return kSeconds[row];
  if (c == '.') return row == 4 ? 2 : 0;
  // Any other character stays blank, yet Write still advances past it.
  return 0;
}

class Canvas final {
 public:
  Canvas() : image_(BalancePlot::kWidth, BalancePlot::kHeight, "balance") {
    image_.Fill(kBackground);
  }

  void Box(int x0, int y0, int x1, int y1, hr::Color color) {
    // Both corners are included and may come in either order; equal x values give a line one pixel
    // wide.
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
      for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) image_.SetPixel(x, y, color);
  }
  // Right-aligned at x, centred on y.
  void Write(const std::string& text, int x, int y) {
    // Three dot columns and one blank column for each character.
    const int advance = 4 * kGlyphScale;
    // "50%" at x = 80 takes 3 * 12 pixels and starts at 44; the last blank column belongs to that
    // width.
    int left = x - advance * static_cast<int>(text.size());
    for (const char c : text) {
      for (int row = 0; row < 5; ++row)
        for (int dot = 0; dot < 3; ++dot)
          if (GlyphRow(c, row) & (4 >> dot))
            Box(left + dot * kGlyphScale, y - 2 * kGlyphScale + row * kGlyphScale,
                left + dot * kGlyphScale + kGlyphScale - 1,
                y - 2 * kGlyphScale + row * kGlyphScale + kGlyphScale - 1, kAxis);
      left += advance;
    }
  }
  std::vector<std::uint8_t> Png() const { return image_.EncodeToPNG(); }

 private:
  hr::Texture2D image_;
};

struct Chart {
  int top, bottom;  // pixel rows
  double max;       // value at the top
  int Y(double value) const {
    const double clamped = std::clamp(value / max, 0.0, 1.0);
    // Rows count downwards, so larger values get smaller rows: with top 30, bottom 230 and max 1,
    // a value of 0.25 lands on row 180.
    return bottom - static_cast<int>(std::lround(clamped * (bottom - top)));
  }
};

void Axes(Canvas& canvas, const Chart& chart, const char* unit, double unitScale) {
  for (int tick = 0; tick <= kTicks; ++tick) {
    // A maximum of 40 puts the ticks at 0, 10, 20, 30 and 40; unitScale changes only the printed
    // number, so 0.25 reads as 25%.
    const double value = chart.max * tick / kTicks;
    const int y = chart.Y(value);
    canvas.Box(kMarginLeft, y, BalancePlot::kWidth - kMarginRight, y, tick == 0 ? kAxis : kGrid);
    canvas.Write(std::to_string(std::lround(value * unitScale)) + unit, kMarginLeft - 10, y);
  }
  canvas.Box(kMarginLeft, chart.top, kMarginLeft, chart.bottom, kAxis);
}

}  // namespace

std::vector<std::uint8_t> BalancePlot::Draw(const std::vector<Level>& levels) {
  Canvas canvas;
  const int chartHeight = (kHeight - kMarginTop - kGap - kMarginBottom) / 2;
  const Chart wins{kMarginTop, kMarginTop + chartHeight, 1.0};
  double longest = kMinTimeAxis;
  for (const Level& level : levels)
    longest = std::max(longest, level.meanSeconds + level.sdSeconds);
  // Rounded up to a multiple of 20, so 43 seconds give an axis to 60. The longest value includes
  // the deviation, which leaves room for the whisker's upper end.
  const double timeMax = std::ceil(longest / 20.0) * 20.0;
  const Chart times{wins.bottom + kGap, wins.bottom + kGap + chartHeight, timeMax};
  Axes(canvas, wins, "%", 100.0);
  Axes(canvas, times, "s", 1.0);

  // An empty list still counts as one slot, which avoids a division by zero; only the axes are
  // drawn then.
  const int n = std::max<int>(1, static_cast<int>(levels.size()));
  const double slot = static_cast<double>(kWidth - kMarginLeft - kMarginRight) / n;
  const int barWidth = std::max(1, static_cast<int>(slot * 0.7));
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    const Level& level = levels[static_cast<std::size_t>(i)];
    // The bar is centred in its slot: a slot of 45 gives a bar of 31 pixels with 7 on either side.
    const int x0 = kMarginLeft + static_cast<int>(slot * i + (slot - barWidth) / 2);
    const int x1 = x0 + barWidth - 1;
    // A bar with some height ends one row above the baseline, leaving the axis line visible.
    canvas.Box(x0, wins.Y(level.winRate), x1, wins.bottom - 1, kWinBar);
    canvas.Box(x0, times.Y(level.meanSeconds), x1, times.bottom - 1, kTimeBar);
    const int mid = (x0 + x1) / 2;
    // The whisker's lower end stops at zero: a mean of 5 with a deviation of 8 spans 0 to 13.
    canvas.Box(mid, times.Y(level.meanSeconds + level.sdSeconds), mid,
               times.Y(std::max(0.0, level.meanSeconds - level.sdSeconds)), kWhisker);
    // Every fifth level is numbered under the lower chart.
    if (level.level % 5 == 0 || i == 0)
      canvas.Write(std::to_string(level.level), mid + 6 * kGlyphScale, times.bottom + 25);
  }
  return canvas.Png();
}
