// SPDX-License-Identifier: MIT
#include "qa/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <ostream>
#include <sstream>

#include <fmt/format.h>

#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/files/BoundedFile.h"
#include "platform/files/OutputFile.h"
#include "qa/BalancePlot.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"

namespace {

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0.0;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double Spread(const std::vector<double>& values) {
  if (values.size() < 2) return 0.0;
  const double mean = Mean(values);
  double squares = 0.0;
  for (const double v : values) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2.0;
}

double Rate(const BalanceReport::Tally& tally) {
  return tally.runs ? double(tally.wins) / tally.runs : 0.0;
}

std::string MedianText(const BalanceReport::Tally& tally) {
  return tally.wonSeconds.empty() ? "" : fmt::format("{:.1f}", Median(tally.wonSeconds));
}

}  // namespace

int BalanceReport::Run(std::ostream& out, std::ostream& err) {
  std::error_code error;
  std::filesystem::create_directories(options_.out, error);
  if (error || !std::filesystem::is_directory(options_.out)) {
    err << fmt::format("hushrun: {}: cannot make the output folder\n", options_.out.string());
    return kFailed;
  }
  for (int seed = 1; seed <= options_.runs; ++seed)
    if (!PlaySeed(seed, out, err)) return kFailed;
  for (int level = 1; level <= options_.levels; ++level)
    if (!PlayTableLevel(level, out, err)) return kFailed;
  return Write(err) ? kOk : kFailed;
}

bool BalanceReport::PlaySeed(int seed, std::ostream& out, std::ostream& err) {
  SessionView::Opened opened = options_.open(static_cast<std::uint64_t>(seed));
  if (!opened.session) {
    err << "hushrun: " << opened.error << '\n';
    return false;
  }
  SessionView& session = *opened.session;
  if (options_.levels <= 0) options_.levels = static_cast<int>(session.levels().Configs.size());
  Trace trace(session, nullptr);
  std::ostringstream quiet;  // PlayOne prints nothing; the report is the output
  BotPlaythrough bot(session, trace, quiet, err,
                     BotPlayer(BotKind::Human, static_cast<std::uint64_t>(seed)));
  int tries = 0, played = 0, lastLevel = 0;
  while (session.level().NowLevel() <= options_.levels) {
    const std::optional<BotPlaythrough::Played> level = bot.PlayOne();
    if (!level) return false;
    tries = level->level == lastLevel ? tries + 1 : 1;
    lastLevel = level->level;
    Figures& figures = figures_[level->level];
    figures.recipe = level->recipe;
    ++figures.attempts;
    figures.wins += level->won ? 1 : 0;
    figures.seconds.push_back(level->seconds);
    figures.coins += level->paid;
    figures.totalSeconds += level->totalSeconds;
    ++played;
    if (!level->won && tries >= kMaxTriesPerLevel) {
      ++stuck_;
      break;
    }
  }
  out << fmt::format("seed {}: {} runs, reached level {}\n", seed, played,
                     session.level().NowLevel());
  out.flush();
  return true;
}

std::optional<BotPlaythrough::Played> BalanceReport::PlayLevel(const SessionView::Opener& open,
                                                               int level, BotKind bot,
                                                               std::uint64_t seed,
                                                               std::ostream& err) {
  SessionView::Opened opened = open(seed);
  if (!opened.session) {
    err << "hushrun: " << opened.error << '\n';
    return std::nullopt;
  }
  SessionView& session = *opened.session;
  // Before the first frame, whose reset builds the level from the stored number.
  session.level().setNowLevel(level);
  Trace trace(session, nullptr);
  std::ostringstream quiet;
  return BotPlaythrough(session, trace, quiet, err, BotPlayer(bot, seed)).PlayOne();
}

bool BalanceReport::PlayTableLevel(int level, std::ostream& out, std::ostream& err) {
  LevelRow& row = table_[level];
  const struct {
    BotKind bot;
    Tally& tally;
  } kBots[] = {
      {BotKind::Human, row.human}, {BotKind::Perfect, row.perfect}, {BotKind::Idle, row.idle}};
  for (int seed = 1; seed <= options_.runs; ++seed) {
    for (const auto& [bot, tally] : kBots) {
      const auto played =
          PlayLevel(options_.open, level, bot, static_cast<std::uint64_t>(seed), err);
      if (!played) return false;
      row.recipe = played->recipe;
      ++tally.runs;
      if (played->won) {
        ++tally.wins;
        tally.wonSeconds.push_back(played->seconds);
      }
    }
  }
  if (row.pieces.empty()) {
    // The recipe's templates, so that a reader of the table sees what the level is made of.
    const SessionView::Opened opened = options_.open(1);
    if (opened.session && row.recipe >= 0 &&
        static_cast<std::size_t>(row.recipe) < opened.session->levels().Configs.size())
      for (const auto& piece :
           opened.session->levels().Configs[static_cast<std::size_t>(row.recipe)].CanUsePrefabs)
        if (const SectionGround* ground = piece.get())
          row.pieces.push_back(ground->sceneObject().name());
  }
  out << fmt::format("level {}: human {}/{}, perfect {}/{}, idle {}/{}\n", level, row.human.wins,
                     row.human.runs, row.perfect.wins, row.perfect.runs, row.idle.wins,
                     row.idle.runs);
  out.flush();
  return true;
}

std::string BalanceReport::TableCsv() const {
  std::string csv =
      "level,recipe,pieces,runs,human_wins,human_win_rate,human_median_seconds,perfect_wins,"
      "perfect_win_rate,perfect_median_seconds,idle_wins\n";
  for (const auto& [level, row] : table_) {
    std::string pieces;
    for (const std::string& piece : row.pieces) pieces += (pieces.empty() ? "" : " ") + piece;
    csv += fmt::format("{},{},{},{},{},{:.3f},{},{},{:.3f},{},{}\n", level, row.recipe, pieces,
                       row.human.runs, row.human.wins, Rate(row.human), MedianText(row.human),
                       row.perfect.wins, Rate(row.perfect), MedianText(row.perfect), row.idle.wins);
  }
  return csv;
}

std::string BalanceReport::TableMarkdown() const {
  const int runs = table_.empty() ? 0 : table_.begin()->second.human.runs;
  std::string md = fmt::format(
      "# Balance by level\n\n"
      "Written by `hushrun --headless --balance --levels {} --runs {} --out DIR`. Each level on "
      "its own, from a save standing at it, played once with each of the seeds 1 to {} by each "
      "bot (the seed draws the track, the coins, the rival's reactions and the human bot's). "
      "Wins in percent of the runs; times are the median of the won runs, in seconds from the "
      "start click to the finish.\n\n",
      table_.empty() ? 0 : table_.rbegin()->first, runs, runs);
  md +=
      "| level | recipe | pieces | human wins | human s | perfect wins | perfect s | idle wins |\n"
      "| ---: | ---: | --- | ---: | ---: | ---: | ---: | ---: |\n";
  for (const auto& [level, row] : table_) {
    std::string pieces;
    for (const std::string& piece : row.pieces) pieces += (pieces.empty() ? "" : ", ") + piece;
    md += fmt::format("| {} | {} | {} | {:.0f} % | {} | {:.0f} % | {} | {} |\n", level, row.recipe,
                      pieces, 100.0 * Rate(row.human), MedianText(row.human),
                      100.0 * Rate(row.perfect), MedianText(row.perfect), row.idle.wins);
  }
  return md;
}

std::string BalanceReport::Csv() const {
  std::string csv =
      "level,recipe,attempts,wins,win_rate,mean_seconds,sd_seconds,coins_per_attempt,"
      "coins_per_minute\n";
  for (const auto& [level, f] : figures_) {
    const double minutes = f.totalSeconds / 60.0;
    csv += fmt::format(
        "{},{},{},{},{:.3f},{:.2f},{:.2f},{:.2f},{:.2f}\n", level, f.recipe, f.attempts, f.wins,
        f.attempts ? double(f.wins) / f.attempts : 0.0, Mean(f.seconds), Spread(f.seconds),
        f.attempts ? double(f.coins) / f.attempts : 0.0, minutes > 0.0 ? f.coins / minutes : 0.0);
  }
  return csv;
}

namespace {

// Through a temporary file renamed over the old one; false with the reason on `err`.
bool WriteFile(const std::filesystem::path& file, std::string_view bytes, std::ostream& err) {
  if (const std::string problem = hr::OutputFile::WriteWhole(file, bytes); !problem.empty()) {
    err << fmt::format("hushrun: {}: cannot write the report: {}\n", file.string(), problem);
    return false;
  }
  return true;
}

// The chart of the two CSVs' texts, written to `file`; false with the reason on `err`.
bool WriteChart(std::string_view progression, std::string_view table,
                const std::filesystem::path& file, std::ostream& err) {
  std::string error;
  const auto levels = BalancePlot::FromCsv(progression, table, error);
  std::vector<std::uint8_t> png;
  if (levels) png = BalancePlot::Draw(*levels, error);
  if (png.empty()) {
    err << fmt::format("hushrun: {}: {}\n", file.generic_string(), error);
    return false;
  }
  return WriteFile(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()),
                   err);
}

constexpr std::size_t kMaxCsvBytes = 16u << 20;

std::optional<std::string> ReadText(const std::filesystem::path& file, std::ostream& err) {
  hr::BoundedFile::Read read = hr::BoundedFile::ReadAll(file, kMaxCsvBytes);
  if (!read.ok()) {
    err << fmt::format("hushrun: {} {}\n", file.generic_string(),
                       read.Explain("a balance report", kMaxCsvBytes));
    return std::nullopt;
  }
  return std::move(read.bytes);
}

}  // namespace

int BalanceReport::Redraw(const std::filesystem::path& report, const std::filesystem::path& out,
                          std::ostream& err) {
  const auto progression = ReadText(report / kCsvName, err);
  const auto table = progression ? ReadText(report / kTableCsvName, err) : std::nullopt;
  if (!table) return kFailed;
  return WriteChart(*progression, *table, (out.empty() ? report : out) / kPlotName, err) ? kOk
                                                                                         : kFailed;
}

bool BalanceReport::Write(std::ostream& err) const {
  const std::string progression = Csv();
  const std::string byLevel = TableCsv();
  if (!WriteFile(options_.out / kCsvName, progression, err) ||
      !WriteFile(options_.out / kTableCsvName, byLevel, err) ||
      !WriteFile(options_.out / kTableName, TableMarkdown(), err))
    return false;
  if (!WriteChart(progression, byLevel, options_.out / kPlotName, err)) return false;
  if (stuck_ > 0)
    err << fmt::format("hushrun: balance: {} seed(s) gave up after losing one level {} times\n",
                       stuck_, kMaxTriesPerLevel);
  return true;
}
