// SPDX-License-Identifier: MIT
#include "qa/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <ostream>
#include <sstream>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "content/GameContent.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/SectionGround.h"
#include "gameplay/TestControl.h"
#include "platform/engine/SceneObject.h"
#include "platform/files/OutputFile.h"
#include "qa/BalancePlot.h"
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

app::GameOptions FreshInstall(const std::filesystem::path& resources, std::uint64_t seed) {
  app::GameOptions game;
  game.headless = true;
  game.memoryPrefs = true;
  game.seed = seed;
  game.resourcesRoot = resources;
  return game;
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
  app::GameSession::Created created =
      app::GameSession::Create(FreshInstall(options_.resources, static_cast<std::uint64_t>(seed)));
  if (!created.session) {
    err << "hushrun: " << created.error << '\n';
    return false;
  }
  app::GameSession& session = *created.session;
  if (options_.levels <= 0)
    options_.levels = static_cast<int>(session.content().levels->Configs.size());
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

std::optional<BotPlaythrough::Played> BalanceReport::PlayLevel(
    const std::filesystem::path& resources, int level, BotKind bot, std::uint64_t seed,
    std::ostream& err) {
  app::GameSession::Created created = app::GameSession::Create(FreshInstall(resources, seed));
  if (!created.session) {
    err << "hushrun: " << created.error << '\n';
    return std::nullopt;
  }
  app::GameSession& session = *created.session;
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
          PlayLevel(options_.resources, level, bot, static_cast<std::uint64_t>(seed), err);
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
    app::GameSession::Created created =
        app::GameSession::Create(FreshInstall(options_.resources, 1));
    if (created.session && row.recipe >= 0 &&
        static_cast<std::size_t>(row.recipe) < created.session->content().levels->Configs.size())
      for (const auto& piece : created.session->content()
                                   .levels->Configs[static_cast<std::size_t>(row.recipe)]
                                   .CanUsePrefabs)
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

bool BalanceReport::Write(std::ostream& err) const {
  std::vector<BalancePlot::Level> plotted;
  for (const auto& [level, f] : figures_)
    plotted.push_back({level, f.attempts ? double(f.wins) / f.attempts : 0.0, Mean(f.seconds),
                       Spread(f.seconds)});
  const auto png = BalancePlot::Draw(plotted);
  if (png.empty()) {
    err << fmt::format("hushrun: {}: cannot draw the plot\n", options_.out.string());
    return false;
  }
  const std::pair<const char*, std::string> files[] = {
      {kCsvName, Csv()},
      {kPlotName, std::string(png.begin(), png.end())},
      {kTableCsvName, TableCsv()},
      {kTableName, TableMarkdown()},
  };
  for (const auto& [name, bytes] : files)
    if (const std::string problem = hr::OutputFile::WriteWhole(options_.out / name, bytes);
        !problem.empty()) {
      err << fmt::format("hushrun: {}: cannot write the report: {}\n",
                         (options_.out / name).string(), problem);
      return false;
    }
  if (stuck_ > 0)
    err << fmt::format("hushrun: balance: {} seed(s) gave up after losing one level {} times\n",
                       stuck_, kMaxTriesPerLevel);
  return true;
}
