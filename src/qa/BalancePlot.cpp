// SPDX-License-Identifier: MIT
#include "qa/BalancePlot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "platform/compat/FromChars.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/TextRaster.h"
#include "qa/BalanceReport.h"

namespace {

// --- Reading the CSVs -------------------------------------------------------------------------

std::vector<std::string_view> Split(std::string_view line) {
  // Without a further comma, `comma - start` is larger than what is left and substr cuts it at the
  // line's end. "a,,b" gives three cells, the middle one empty, and an empty line gives one empty
  // cell. Quotes have no meaning here: a comma inside them splits too.
  std::vector<std::string_view> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma - start));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

// One CSV's rows by the names of its header's columns.
class CsvRows final {
 public:
  // Splits the text into lines and drops the blank ones and a trailing carriage return. Lines and
  // header are views into `text`, which must outlive this object.
  CsvRows(std::string_view text, const char* file) : file_(file) {
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!line.empty()) lines_.push_back(line);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (!lines_.empty()) header_ = Split(lines_.front());
  }

  std::size_t rows() const { return lines_.empty() ? 0 : lines_.size() - 1; }

  // The number in `column` of row `row` (0 is the first under the header); nothing for an empty
  // cell. False, with the reason in `error`, for a missing column or a cell that is no number.
  bool Number(std::size_t row, std::string_view column, std::optional<double>& value,
              std::string& error) const {
    const auto at = std::find(header_.begin(), header_.end(), column);
    if (at == header_.end()) {
      error = fmt::format("{}: no column {}", file_, column);
      return false;
    }
    const std::vector<std::string_view> cells = Split(lines_[row + 1]);
    const std::size_t index = static_cast<std::size_t>(at - header_.begin());
    const std::string_view cell = index < cells.size() ? cells[index] : std::string_view();
    value.reset();
    if (cell.empty()) return true;
    double number = 0.0;
    const auto [end, problem] =
        hr::compat::from_chars(cell.data(), cell.data() + cell.size(), number);
    // The whole cell must be used up: "12x" parses as 12 but leaves the x, and is refused.
    if (problem != std::errc() || end != cell.data() + cell.size()) {
      error = fmt::format("{}:{}: {}: \"{}\" is not a number", file_, row + 2, column, cell);
      return false;
    }
    value = number;
    return true;
  }

 private:
  const char* file_;
  std::vector<std::string_view> lines_;
  std::vector<std::string_view> header_;
};

// --- Drawing ----------------------------------------------------------------------------------

constexpr int kMarginLeft = 110;  // pixels: the tick values and the vertical axis title
constexpr int kMarginRight = 40;
constexpr int kTitleHeight = 70;   // the picture's title
constexpr int kChartHeight = 360;  // each chart's plot area
constexpr int kChartTop = 70;      // above a plot area: its title and legend
constexpr int kChartBottom = 80;   // below it: the level numbers and the level axis title
constexpr int kTitlePixels = 30, kChartTitlePixels = 22, kLabelPixels = 17, kTickPixels = 15;

constexpr hr::Color kBackground{1.0f, 1.0f, 1.0f, 1.0f};
constexpr hr::Color kGrid{0.87f, 0.88f, 0.91f, 1.0f};
constexpr hr::Color kAxis{0.25f, 0.25f, 0.3f, 1.0f};
constexpr hr::Color kInk{0.1f, 0.1f, 0.14f, 1.0f};
// Splits 0xRRGGBB into shares of 255, opaque: 0x3366cc becomes 0.2, 0.4, 0.8.
constexpr hr::Color Rgb(std::uint32_t rgb) {
  return {static_cast<float>(rgb >> 16 & 0xff) / 255.0f,
          static_cast<float>(rgb >> 8 & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          1.0f};
}
constexpr hr::Color kHuman = Rgb(BalancePlot::kHumanRgb);
constexpr hr::Color kPerfect = Rgb(BalancePlot::kPerfectRgb);
constexpr hr::Color kIdle = Rgb(BalancePlot::kIdleRgb);

// One line of a chart. Where `value` gives nothing the line has a gap, not a zero.
struct Series {
  const char* name;
  hr::Color colour;
  std::function<std::optional<double>(const BalancePlot::Level&)> value;
};

// What sets one chart apart from the others. The unit "%" does more than label the ticks:
// DrawChart then fixes the top of the axis at 1.0, so such a series must give shares from 0 to 1.
struct ChartLayout {
  std::string title;
  std::string valueAxis;  // with its unit
  double scale = 1.0;     // a tick's value times this is its label
  std::string unit;       // after each tick label
  std::vector<Series> series;
};

// The picture and the few shapes the charts need. Rows count downwards from the top. It keeps a
// reference to the text raster, which must outlive it.
class Canvas final {
 public:
  explicit Canvas(hr::TextRaster& text)
      : text_(text), image_(BalancePlot::kWidth, BalancePlot::kHeight, "balance") {
    image_.Fill(kBackground);
  }

  // Both corners belong to the box and may come in either order, so equal x values give a line one
  // pixel wide. What lies outside the picture is cut off.
  void Box(int x0, int y0, int x1, int y1, hr::Color colour) {
    for (int y = std::max(0, std::min(y0, y1));
         y <= std::min(image_.height() - 1, std::max(y0, y1)); ++y)
      for (int x = std::max(0, std::min(x0, x1));
           x <= std::min(image_.width() - 1, std::max(x0, x1)); ++x)
        image_.SetPixel(x, y, colour);
  }
  void Line(int x0, int y0, int x1, int y1, int thickness, hr::Color colour) {
    // One step for each pixel of the longer side, so that the line has no holes; a square is
    // stamped at each. Thickness 3 gives squares of 3 by 3, but so does 2, as `half` is rounded
    // down.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    const int half = thickness / 2;
    for (int i = 0; i <= steps; ++i) {
      // With both ends on the same pixel there are no steps to divide by, and one square is drawn.
      const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
      const int x = static_cast<int>(std::lround(x0 + t * (x1 - x0)));
      const int y = static_cast<int>(std::lround(y0 + t * (y1 - y0)));
      Box(x - half, y - half, x + half, y + half, colour);
    }
  }

  // `anchorX` is where the text starts (0), centres (0.5) or ends (1); `centreY` its middle row.
  // Turned, it reads upwards, for a vertical axis.
  void Write(const std::string& words, int pixels, double anchorX, int x, int centreY,
             hr::Color colour, bool turned = false) {
    const hr::Texture2D glyphs = text_.Render(words, pixels);
    // Turned, the text's width and height change places, so `anchorX` and `centreY` apply to the
    // box as it is seen.
    const int w = turned ? glyphs.height() : glyphs.width();
    const int h = turned ? glyphs.width() : glyphs.height();
    const int left = x - static_cast<int>(std::lround(anchorX * w));
    const int top = centreY - h / 2;
    for (int gy = 0; gy < glyphs.height(); ++gy)
      for (int gx = 0; gx < glyphs.width(); ++gx) {
        const float coverage = glyphs.GetPixel(gx, gy).a;
        if (coverage <= 0.0f) continue;
        const int px = turned ? left + gy : left + gx;
        // Turned, the text's first column lands at the bottom: with glyphs 50 wide, column 0 goes
        // to `top + 49` and column 49 to `top`.
        const int py = turned ? top + (glyphs.width() - 1 - gx) : top + gy;
        if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height()) continue;
        const hr::Color under = image_.GetPixel(px, py);
        // The glyph's alpha is its coverage: 0.5 mixes ink and ground half and half, which keeps
        // the edges smooth on whatever was drawn before.
        image_.SetPixel(px, py, {glm::mix(glm::vec3(under), glm::vec3(colour), coverage), 1.0f});
      }
  }

  // Measures by rendering the words, so it costs as much as rendering them for Write.
  int TextWidth(const std::string& words, int pixels) {
    return text_.Render(words, pixels).width();
  }

  std::vector<std::uint8_t> Png() const { return image_.EncodeToPNG(); }

 private:
  hr::TextRaster& text_;
  hr::Texture2D image_;
};

// A round number of the value's size for the top of an axis: 1, 2 or 5 times a power of ten.
double RoundUp(double value) {
  // Zero has no logarithm, and a chart without values still needs an axis above zero for Y to
  // divide by.
  if (value <= 0.0) return 1.0;
  // The power of ten at or below the value: 37 gives 10, and the steps 10, 20 and 50 are tried
  // until 50 holds it.
  const double power = std::pow(10.0, std::floor(std::log10(value)));
  for (const double step : {1.0, 2.0, 5.0, 10.0})
    if (value <= step * power) return step * power;
  return 10.0 * power;
}

// Gridlines above the baseline that split the axis into round steps: 20s of 100, 5s of 20.
int Ticks(double shownTop) {
  // The top's leading digit, 1, 2 or 5 for a top from RoundUp. Rounding it below absorbs small
  // errors of the logarithm and the power. `shownTop` must be above zero.
  const double leading = shownTop / std::pow(10.0, std::floor(std::log10(shownTop)));
  return std::lround(leading) == 2 ? 4 : 5;
}

// Draws one chart in the band that starts at row `top`: first the scale, grid and axes, then the
// series over them, then the legend. Levels are spaced by their place in `levels`, not by their
// number.
void DrawChart(Canvas& canvas, const ChartLayout& chart,
               const std::vector<BalancePlot::Level>& levels, int top) {
  const int left = kMarginLeft, right = BalancePlot::kWidth - kMarginRight;
  const int plotTop = top + kChartTop, plotBottom = plotTop + kChartHeight;
  canvas.Write(chart.title, kChartTitlePixels, 0.0, left, top + 18, kInk);

  double largest = 0.0;
  for (const BalancePlot::Level& level : levels)
    for (const Series& series : chart.series)
      if (const auto value = series.value(level)) largest = std::max(largest, *value);
  // Shares keep the full axis up to 1.0, so that win rates compare at a glance. Other charts get
  // 5% of headroom before rounding: a largest value of 20 becomes 21 and the axis ends at 50.
  const double topValue = chart.unit == "%" ? 1.0 : RoundUp(largest * 1.05);
  const auto Y = [&](double value) {
    // A value outside the axis is drawn on its edge. With a top of 50, the value 25 is a share of
    // 0.5 and lies 180 pixels above the baseline.
    const double share = std::clamp(value / topValue, 0.0, 1.0);
    return plotBottom - static_cast<int>(std::lround(share * kChartHeight));
  };
  // Counted on the labels' scale, as those must be round: a top of 1.0 at scale 100 is 100, which
  // gives 5 steps of 20%.
  const int ticks = Ticks(topValue * chart.scale);
  for (int tick = 0; tick <= ticks; ++tick) {
    const double value = topValue * tick / ticks;
    canvas.Box(left, Y(value), right, Y(value), tick == 0 ? kAxis : kGrid);
    const double shown = value * chart.scale;
    // Whole numbers go without a decimal; the tolerance lets a value that floating point left a
    // hair off 60 still read as 60.
    const std::string label = std::abs(shown - std::round(shown)) < 1e-9
                                  ? fmt::format("{:.0f}{}", shown, chart.unit)
                                  : fmt::format("{:.1f}{}", shown, chart.unit);
    canvas.Write(label, kTickPixels, 1.0, left - 8, Y(value), kAxis);
  }
  canvas.Box(left, plotTop, left, plotBottom, kAxis);
  canvas.Write(chart.valueAxis, kLabelPixels, 0.5, 28, (plotTop + plotBottom) / 2, kInk, true);

  // At least 1, so that an empty list does not divide by zero.
  const int n = std::max<int>(1, static_cast<int>(levels.size()));
  const double slot = static_cast<double>(right - left) / n;
  const auto X = [&](std::size_t i) {
    // The middle of the level's slot: with slots 20 wide, the first two levels lie 10 and 30
    // pixels right of the axis.
    return left + static_cast<int>(std::lround(slot * (static_cast<double>(i) + 0.5)));
  };
  // Labels the first level shown and those whose number divides by 5, so that the numbers do not
  // crowd.
  for (std::size_t i = 0; i < levels.size(); ++i)
    if (levels[i].level % 5 == 0 || i == 0) {
      canvas.Box(X(i), plotBottom, X(i), plotBottom + 5, kAxis);
      canvas.Write(std::to_string(levels[i].level), kTickPixels, 0.5, X(i), plotBottom + 18, kAxis);
    }
  canvas.Write("level", kLabelPixels, 0.5, (left + right) / 2, plotBottom + 50, kInk);

  // Lines between the levels that have a value, a dot on each.
  for (const Series& series : chart.series) {
    // The last point drawn, forgotten at a level without a value so that no line bridges the gap.
    // A level between two gaps shows as a dot alone.
    std::optional<std::pair<int, int>> previous;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      const auto value = series.value(levels[i]);
      if (!value) {
        previous.reset();
        continue;
      }
      const std::pair<int, int> at{X(i), Y(*value)};
      if (previous)
        canvas.Line(previous->first, previous->second, at.first, at.second, 3, series.colour);
      canvas.Box(at.first - 3, at.second - 3, at.first + 3, at.second + 3, series.colour);
      previous = at;
    }
  }

  // The legend, right-aligned above the plot: a swatch and the bot's name for each series.
  int x = right;
  // Laid out from the right edge leftwards, so the series are taken backwards to read in their own
  // order from left to right.
  for (auto it = chart.series.rbegin(); it != chart.series.rend(); ++it) {
    x -= canvas.TextWidth(it->name, kLabelPixels);
    canvas.Write(it->name, kLabelPixels, 0.0, x, top + 50, kInk);
    canvas.Box(x - 30, top + 48, x - 8, top + 52, it->colour);
    canvas.Box(x - 22, top + 45, x - 16, top + 55, it->colour);
    // Room for this entry's swatch, which reaches 30 pixels left of its name, and 30 more before
    // the next name.
    x -= 60;
  }
}

// The charts from top to bottom. Win rates are stored as shares and shown times 100; the other
// values are shown as they are.
std::vector<ChartLayout> Charts() {
  using L = BalancePlot::Level;
  return {
      {"Win rate: each level played on its own",
       "runs won (%)",
       100.0,
       "%",
       {{"human", kHuman, [](const L& l) { return l.humanWinRate; }},
        {"perfect", kPerfect, [](const L& l) { return l.perfectWinRate; }},
        {"idle", kIdle, [](const L& l) { return l.idleWinRate; }}}},
      {"Run time: median of the won runs",
       "start to finish (s)",
       1.0,
       " s",
       {{"human", kHuman, [](const L& l) { return l.humanSeconds; }},
        {"perfect", kPerfect, [](const L& l) { return l.perfectSeconds; }}}},
      {"Coins per minute: levels in order, through the result screens",
       "coins per minute",
       1.0,
       "",
       {{"human", kHuman, [](const L& l) { return l.coinsPerMinute; }}}},
  };
}

}  // namespace

// Merges both CSVs by level number. A level found in only one of them is kept with the values that
// one has. The first bad cell or missing column ends the reading with nothing returned and the
// reason in `error`.
std::optional<std::vector<BalancePlot::Level>> BalancePlot::FromCsv(std::string_view progression,
                                                                    std::string_view table,
                                                                    std::string& error) {
  std::map<int, Level> levels;
  // Finds the row's level, or adds it when its number is new. The pointer stays good while further
  // levels are added, as a std::map does not move its entries.
  const auto LevelOf = [&](const CsvRows& rows, std::size_t row) -> Level* {
    std::optional<double> number;
    if (!rows.Number(row, "level", number, error)) return nullptr;
    if (!number || *number < 1) {
      error = fmt::format("row {}: no level number", row + 2);
      return nullptr;
    }
    Level& level = levels[static_cast<int>(*number)];
    level.level = static_cast<int>(*number);
    return &level;
  };
  const CsvRows byLevel(table, BalanceReport::kTableCsvName);
  for (std::size_t row = 0; row < byLevel.rows(); ++row) {
    Level* level = LevelOf(byLevel, row);
    std::optional<double> runs, idleWins;
    if (!level || !byLevel.Number(row, "human_win_rate", level->humanWinRate, error) ||
        !byLevel.Number(row, "perfect_win_rate", level->perfectWinRate, error) ||
        !byLevel.Number(row, "human_median_seconds", level->humanSeconds, error) ||
        !byLevel.Number(row, "perfect_median_seconds", level->perfectSeconds, error) ||
        !byLevel.Number(row, "runs", runs, error) ||
        !byLevel.Number(row, "idle_wins", idleWins, error))
      return std::nullopt;
    // The idle bot's rate is worked out here from counts: 3 wins in 20 runs give 0.15. Without
    // runs or wins there is no rate, rather than a zero or a division by zero.
    if (runs && *runs > 0 && idleWins) level->idleWinRate = *idleWins / *runs;
  }
  const CsvRows inOrder(progression, BalanceReport::kCsvName);
  for (std::size_t row = 0; row < inOrder.rows(); ++row) {
    Level* level = LevelOf(inOrder, row);
    if (!level || !inOrder.Number(row, "coins_per_minute", level->coinsPerMinute, error))
      return std::nullopt;
  }
  std::vector<Level> out;
  // The map hands the levels out by rising number, whatever the order of the rows; Draw takes its
  // title's range from the first and the last.
  for (auto& [number, level] : levels) out.push_back(level);
  return out;
}

// Draws the title and the charts below it and returns the PNG's bytes, or none with the reason in
// `error`. An empty `levels` is no failure: it gives charts with axes only.
std::vector<std::uint8_t> BalancePlot::Draw(const std::vector<Level>& levels, std::string& error) {
  const std::unique_ptr<hr::TextRaster> text = hr::TextRaster::Open(error);
  if (!text) return {};
  Canvas canvas(*text);
  const int first = levels.empty() ? 0 : levels.front().level;
  const int last = levels.empty() ? 0 : levels.back().level;
  canvas.Write(fmt::format("Hush Run balance, levels {} to {}", first, last), kTitlePixels, 0.5,
               kWidth / 2, kTitleHeight / 2 + 4, kInk);
  int top = kTitleHeight;
  for (const ChartLayout& chart : Charts()) {
    DrawChart(canvas, chart, levels, top);
    // Each chart takes 70 + 360 + 80 = 510 rows, so three of them start at rows 70, 580 and 1090
    // and end at 1600. Canvas cuts off what passes the picture's height, so a further chart needs
    // a larger one.
    top += kChartTop + kChartHeight + kChartBottom;
  }
  std::vector<std::uint8_t> png = canvas.Png();
  if (png.empty()) error = "the chart cannot be encoded as PNG";
  return png;
}
