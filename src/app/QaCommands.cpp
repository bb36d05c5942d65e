// SPDX-License-Identifier: MIT
#include "app/QaCommands.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/GameSession.h"
#include "platform/engine/Debug.h"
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

}  // namespace

struct QaCommands::Options {
  std::string bot;
  int levels = 1;
  std::filesystem::path script;
  std::filesystem::path trace;

  bool any() const { return !bot.empty() || !script.empty(); }
};

QaCommands::QaCommands(CLI::App& app) : options_(std::make_unique<Options>()) {
  Options& o = *options_;
  CLI::Option* bot = app.add_option("--bot", o.bot, "Let a bot play: perfect, human or idle")
                         ->check(CLI::IsMember({"perfect", "human", "idle"}));
  app.add_option("--levels", o.levels, "Levels the bot plays (default 1)")
      ->check(CLI::PositiveNumber)
      ->needs(bot);
  app.add_option("--script", o.script, "Run an automation script (JSON Lines)")->excludes(bot);
  app.add_option("--trace", o.trace, "Write the events of a --bot or --script run (JSON Lines)");
}

QaCommands::~QaCommands() = default;

void QaCommands::ConfigureSession(GameOptions& options) const {
  // Bots and scripts step at the fixed frame time; a window would only slow them down.
  if (options_->any()) options.headless = true;
  // Scripts may press the debug GUI's test buttons; bots play as players do, without them.
  if (!options_->script.empty()) options.devTools = true;
}

int QaCommands::Run(GameSession& session, std::uint64_t seed) {
  const Options& o = *options_;
  if (!o.any()) {
    if (o.trace.empty()) return kNoCommand;
    std::cerr << "hushrun: --trace needs --bot or --script\n";
    return kUsage;
  }
  std::optional<std::ofstream> traceFile;
  if (!o.trace.empty()) {
    traceFile.emplace(o.trace, std::ios::binary | std::ios::trunc);
    if (!*traceFile) {
      std::cerr << fmt::format("hushrun: {}: cannot write the trace\n", o.trace.string());
      return kUsage;
    }
  }
  const QuietConsole quiet;
  Trace trace(session, traceFile ? &*traceFile : nullptr);
  if (!o.bot.empty()) {
    const BotKind kind = BotKindFromName(o.bot).value_or(BotKind::Idle);
    return BotPlaythrough(session, trace, std::cout, std::cerr, BotPlayer(kind, seed))
        .Play(o.levels);
  }
  return ScriptRunner(session, trace, std::cout, std::cerr, o.script.string()).RunFile(o.script);
}

}  // namespace app
