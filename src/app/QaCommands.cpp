// SPDX-License-Identifier: MIT
#include "app/QaCommands.h"

#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/GameSession.h"
#include "app/QuietConsole.h"
#include "app/scene/SkinStudioBuilder.h"
#include "cli/CommandLine.h"
#include "platform/engine/Debug.h"
#include "platform/files/OutputFile.h"
#include "platform/files/OutputGuard.h"
#include "platform/render/Screen.h"
#include "platform/workers/WorkerPool.h"
#include "qa/BalanceReport.h"
#include "qa/BotPlaythrough.h"
#include "qa/ScriptRunner.h"
#include "qa/Trace.h"

namespace app {

namespace {

constexpr int kUsage = 2;

// Whether two paths name one existing file, however they are spelt.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// The run's result once its trace is on disk in full: a run that was not recorded must not pass.
int Recorded(int result, const std::filesystem::path& path,
             const std::unique_ptr<hr::OutputFile>& trace) {
  if (!trace) return result;
  const std::string error = trace->Commit();
  if (error.empty()) return result;
  std::cerr << fmt::format("hushrun: {}: the trace could not be written in full ({})\n",
                           path.string(), error);
  return kUsage;
}

}  // namespace

struct QaCommands::Options {
  std::string bot;
  std::string reward = "plain";
  int levels = 0;  // 0: not given
  std::filesystem::path script;
  std::filesystem::path trace;
  bool balance = false;
  std::filesystem::path chartFrom;  // a report to draw the chart of again
  int runs = 20;
  int workers = 0;  // 0: one a core
  std::filesystem::path out;

  bool any() const { return !bot.empty() || !script.empty() || balance; }
};

QaCommands::QaCommands(CLI::App& app) : options_(std::make_unique<Options>()) {
  Options& o = *options_;
  CLI::Option* bot = app.add_option("--bot", o.bot, "let a bot play: perfect, human or idle")
                         ->option_text("BOT")
                         ->check(cli::OneOf({"perfect", "human", "idle"}));
  app.add_option("--bot-reward", o.reward, "what the bot takes on the result screens: plain, ads")
      ->option_text("WHAT")
      ->check(cli::OneOf({"plain", "ads"}))
      ->needs(bot);
  CLI::Option* balance =
      app.add_flag("--balance", o.balance, "play every level with the human bot; write a report")
          ->excludes(bot);
  app.add_option("--balance-chart", o.chartFrom, "draw DIR's balance chart again from its CSVs")
      ->option_text("DIR")
      ->excludes(bot)
      ->excludes(balance);
  app.add_option("--levels", o.levels, "levels the bot plays (1), or the report covers (all)")
      ->option_text("N")
      ->check(cli::WholeNumber(1, std::numeric_limits<int>::max()));
  app.add_option("--runs", o.runs, "seeds the balance report plays each level with (20)")
      ->option_text("N")
      ->check(cli::WholeNumber(1, std::numeric_limits<int>::max()))
      ->needs(balance);
  app.add_option("--workers", o.workers,
                 "play the balance report on W worker processes (a core each)")
      ->option_text("W")
      ->check(cli::WholeNumber(1, std::numeric_limits<int>::max()))
      ->needs(balance);
  // Shared with --render-skin-icons, which reads it from the parser by name.
  app.add_option("--out", o.out, "write the balance report or the skin icons into DIR")
      ->option_text("DIR");
  app.add_option("--script", o.script, "run an automation script (JSON Lines)")
      ->option_text("FILE")
      ->excludes(bot)
      ->excludes(balance);
  app.add_option("--trace", o.trace, "write the run's events to FILE as JSON Lines")
      ->option_text("FILE");
}

QaCommands::~QaCommands() = default;

const std::filesystem::path& QaCommands::tracePath() const {
  return options_->trace;
}

void QaCommands::ConfigureSession(GameOptions& options) const {
  if (!options_->any()) return;
  // Bots and scripts step at the fixed frame time; a window would only slow them down.
  options.headless = true;
  // Scripts may press the debug GUI's buttons: the test buttons and the skin studio's "Save",
  // whose icons go to the save folder, since a QA run must never change the content it plays.
  // Bots play as players do, without them.
  if (options_->script.empty()) return;
  options.devTools = true;
  const std::filesystem::path data = options.dataDir.empty()
                                         ? std::filesystem::path(hr::Screen::persistentDataPath())
                                         : options.dataDir;
  if (data.empty()) return;  // the session refuses to start without a save folder
  options.skinIconFolder = data / SkinStudioBuilder::kCapsFolder;
}

int QaCommands::RunWithoutSession(const GameOptions& options) {
  const Options& o = *options_;
  if (!o.chartFrom.empty()) return BalanceReport::Redraw(o.chartFrom, o.out, std::cerr);
  if (!o.balance) {
    if (o.levels > 0 && o.bot.empty()) {
      std::cerr << "hushrun: --levels needs --bot or --balance\n";
      return kUsage;
    }
    return kNoCommand;
  }
  if (o.out.empty()) {
    std::cerr << "hushrun: --balance needs --out DIR\n";
    return kUsage;
  }
  if (!o.trace.empty()) {
    std::cerr << "hushrun: --trace does not go with --balance\n";
    return kUsage;
  }
  // Before the hours of play, not after them.
  if (const std::string refusal = hr::OutputGuard::Refusal(o.out / BalanceReport::kCsvName);
      !refusal.empty()) {
    std::cerr << fmt::format("hushrun: {}: cannot write the report there: {}\n", o.out.string(),
                             refusal);
    return kUsage;
  }
  const QuietConsole quiet;
  BalanceReport::Options report;
  report.levels = o.levels;
  report.runs = o.runs;
  report.out = o.out;
  report.open = GameSession::FreshInstalls(options.resourcesRoot);
  report.workers = o.workers > 0 ? o.workers : hr::WorkerPool::Available();
  report.progressBar = true;
  return BalanceReport(report).Run(std::cout, std::cerr);
}

int QaCommands::Run(GameSession& session, std::uint64_t seed) {
  const Options& o = *options_;
  if (!o.any()) return kNoCommand;
  if (!o.trace.empty() && !o.script.empty() && SameFile(o.trace, o.script)) {
    std::cerr << fmt::format("hushrun: {}: the trace would overwrite the script\n",
                             o.trace.string());
    return kUsage;
  }
  std::unique_ptr<hr::OutputFile> traceFile;
  if (!o.trace.empty()) {
    hr::OutputFile::Opened opened = hr::OutputFile::Open(o.trace);
    if (!opened.file) {
      std::cerr << fmt::format("hushrun: {}: cannot write the trace: {}\n", o.trace.string(),
                               opened.error);
      return kUsage;
    }
    traceFile = std::move(opened.file);
  }
  const QuietConsole quiet;
  Trace trace(session, traceFile ? &traceFile->stream() : nullptr);
  if (!o.bot.empty()) {
    const BotKind kind = BotKindFromName(o.bot).value_or(BotKind::Idle);
    const BotReward reward = BotRewardFromName(o.reward).value_or(BotReward::Plain);
    return Recorded(
        BotPlaythrough(session, trace, std::cout, std::cerr, BotPlayer(kind, seed), reward)
            .Play(o.levels > 0 ? o.levels : 1),
        o.trace, traceFile);
  }
  ScriptRunner runner(session, trace, std::cout, std::cerr, o.script.string());
  if (!o.trace.empty()) runner.Protect(o.trace);
  return Recorded(runner.RunFile(o.script), o.trace, traceFile);
}

}  // namespace app
