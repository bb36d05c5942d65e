// SPDX-License-Identifier: MIT
#include "qa/BalanceReport.h"

#include <cmath>
#include <fstream>
#include <numeric>
#include <ostream>
#include <sstream>

#include <fmt/format.h>

#include "app/GameSession.h"
#include "content/GameContent.h"
#include "gameplay/TestControl.h"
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
  return Write(err) ? kOk : kFailed;
}

bool BalanceReport::PlaySeed(int seed, std::ostream& out, std::ostream& err) {
  app::GameOptions game;
  game.headless = true;
  game.memoryPrefs = true;
  game.seed = static_cast<std::uint64_t>(seed);
  game.resourcesRoot = options_.resources;
  app::GameSession::Created created = app::GameSession::Create(game);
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
  const auto csvPath = options_.out / kCsvName;
  const auto pngPath = options_.out / kPlotName;
  std::ofstream csv(csvPath, std::ios::binary | std::ios::trunc);
  csv << Csv();
  std::ofstream plot(pngPath, std::ios::binary | std::ios::trunc);
  plot.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!csv || !plot || png.empty()) {
    err << fmt::format("hushrun: {}: cannot write the report\n", options_.out.string());
    return false;
  }
  if (stuck_ > 0)
    err << fmt::format("hushrun: balance: {} seed(s) gave up after losing one level {} times\n",
                       stuck_, kMaxTriesPerLevel);
  return true;
}
