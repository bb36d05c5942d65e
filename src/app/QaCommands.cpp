// SPDX-License-Identifier: MIT
#include "app/QaCommands.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/GameSession.h"
#include "app/scene/SkinStudioBuilder.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "platform/workers/WorkerPool.h"
#include "qa/BalanceReport.h"
#include "qa/BotPlaythrough.h"
#include "qa/ScriptRunner.h"
#include "qa/Trace.h"

namespace app {

namespace {

constexpr int kUsage = 2;

// The engine log belongs in the trace during a QA run; on stderr it would bury the results.
class QuietConsole final {
 public:
  QuietConsole() { hr::Debug::SetConsoleEnabled(false); }
  ~QuietConsole() { hr::Debug::SetConsoleEnabled(true); }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;
};

// Whether two paths name one existing file, however they are spelt.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

// The run's result once its trace is on disk in full: a run that was not recorded must not pass.
int Recorded(int result, const std::filesystem::path& path, std::optional<std::ofstream>& trace) {
  if (!trace || trace->flush()) return result;
  std::cerr << fmt::format("hushrun: {}: the trace could not be written in full\n", path.string());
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
  int runs = 20;
  int workers = 0;  // 0: one a core
  std::filesystem::path out;

  bool any() const { return !bot.empty() || !script.empty() || balance; }
};

QaCommands::QaCommands(CLI::App& app) : options_(std::make_unique<Options>()) {
  Options& o = *options_;
  CLI::Option* bot = app.add_option("--bot", o.bot, "Let a bot play: perfect, human or idle")
                         ->check(CLI::IsMember({"perfect", "human", "idle"}));
  app.add_option("--bot-reward", o.reward,
                 "What the bot takes on the result screens: plain (default) or ads")
      ->check(CLI::IsMember({"plain", "ads"}))
      ->needs(bot);
  CLI::Option* balance =
      app.add_flag("--balance", o.balance,
                   "Play every level with the human bot over many seeds; write a CSV and a plot")
          ->excludes(bot);
  app.add_option("--levels", o.levels,
                 "Levels the bot plays (default 1); with --balance, levels 1 to N (default: all)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  app.add_option("--runs", o.runs, "Seeds the balance report plays (default 20)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()))
      ->needs(balance);
  app.add_option("--workers", o.workers,
                 "Worker processes the balance report plays its seeds on (default: one a core)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()))
      ->needs(balance);
  // Shared with --render-skin-icons, which reads it from the parser by name.
  app.add_option(
      "--out", o.out,
      "Output folder: of the --balance report, or of --render-skin-icons' icons (default: "
      "the resources' Textures/Caps)");
  app.add_option("--script", o.script, "Run an automation script (JSON Lines)")
      ->excludes(bot)
      ->excludes(balance);
  app.add_option("--trace", o.trace,
                 "Write the run's events as JSON Lines (a bot, a script, a replay, a window or "
                 "headless frames)");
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
  options.skinIconFolder = data / SkinStudioBuilder::kCapsFolder;
}

int QaCommands::RunWithoutSession(const GameOptions& options) {
  const Options& o = *options_;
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
  const QuietConsole quiet;
  BalanceReport::Options report;
  report.levels = o.levels;
  report.runs = o.runs;
  report.out = o.out;
  report.resources = options.resourcesRoot;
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
  std::optional<std::ofstream> traceFile;
  if (!o.trace.empty()) {
    traceFile.emplace(o.trace, std::ios::binary | std::ios::trunc);
    if (!*traceFile) {
      std::cerr << fmt::format("hushrun: {}: cannot write the trace ({})\n", o.trace.string(),
                               std::strerror(errno));
      return kUsage;
    }
  }
  const QuietConsole quiet;
  Trace trace(session, traceFile ? &*traceFile : nullptr);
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
