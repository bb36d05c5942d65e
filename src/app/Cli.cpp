// SPDX-License-Identifier: MIT
#include "app/Cli.h"

#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/FrameStats.h"
#include "app/GameContentCheck.h"
#include "app/GameSession.h"
#include "app/OutputProtection.h"
#include "app/QaCommands.h"
#include "app/ReplayCommands.h"
#include "app/SkinIconCommand.h"
#include "app/WindowLoop.h"
#include "cli/CommandLine.h"
#include "platform/engine/Debug.h"
#include "platform/storage/Assets.h"
#include "platform/storage/Preferences.h"

namespace app {

GameOptions CliOptions::ToGameOptions() const {
  GameOptions game;
  game.headless = headless;
  game.seed = seed;
  game.dataDir = dataDir;
  game.resourcesRoot = resources;
  game.hapticsSupported = hapticsSupported;
  game.notch = notch;
  game.devTools = dev;
  game.verbose = verbose;
  return game;
}

namespace {

// Exit code of an automated run (headless, a bot, a script) that could not save its progress.
constexpr int kUnsavedExit = 1;

void Complain(const std::string& message) {
  fmt::print(stderr, "hushrun: {}\n", message);
}

// Told at once, and again when writes get through after a failure.
hr::Connection TellSaveNotices() {
  return hr::Preferences::SaveNoticeChanged().Connect([](const std::string& notice) {
    Complain(notice.empty() ? "Progress is saved again." : notice);
  });
}

// The last chance to write what could not be saved during the run. A run that lost progress
// fails when it is automated, so that no test reads its wins as kept.
int CheckedAtExit(int code, bool automated) {
  if (hr::Preferences::Flush()) return code;
  Complain(fmt::format("the progress of this run was not saved: {}",
                       hr::Preferences::Store().saveProblem()));
  return automated && code == 0 ? kUnsavedExit : code;
}

// Every engine log line on stderr, those the game switched off too: what a player reporting a
// fault can be asked to run with.
class VerboseSink final : public hr::LogSink {
 public:
  void Write(std::string_view text, bool) override {
    fmt::print(stderr, "hushrun: log: {}\n", text);
  }
};

// A player's game says nothing on stderr but what stops it or loses progress: the engine log
// stays off it unless --verbose asks for all of it. Restored when the program ends, for the
// tests that run it in-process.
class LogRouting final {
 public:
  explicit LogRouting(bool verbose) : console_(hr::Debug::IsConsoleEnabled()) {
    hr::Debug::SetConsoleEnabled(false);
    if (verbose) hr::Debug::AddSink(sink_ = std::make_shared<VerboseSink>());
  }
  ~LogRouting() {
    if (sink_) hr::Debug::RemoveSink(sink_);
    hr::Debug::SetConsoleEnabled(console_);
  }
  LogRouting(const LogRouting&) = delete;
  LogRouting& operator=(const LogRouting&) = delete;

 private:
  bool console_;
  std::shared_ptr<hr::LogSink> sink_;
};

// Loads the content as the game would and looks for every asset it will load by path.
int CheckContent(std::filesystem::path resources) {
  if (resources.empty()) {
    const hr::ResourceRoot::Search search = hr::Assets::FindDefaultRoot();
    if (!search.found) {
      Complain(search.Problem());
      return 1;
    }
    resources = *search.found;
  }
  const ContentCheck::Report report = CheckGameContent(resources);
  for (const std::string& problem : report.problems) Complain(problem);
  if (!report.problems.empty()) return 1;
  fmt::print("hushrun: content complete in {}: {} templates, {} recipes, {} assets\n",
             resources.generic_string(), report.templates, report.recipes, report.assets);
  return 0;
}

}  // namespace

namespace {

// Prints the frame statistics when the run is over, whichever way it ends.
class FrameStatsAtExit final {
 public:
  FrameStatsAtExit(GameSession& session, bool wanted, FrameStats::Clock::time_point start)
      : stats_(wanted ? &session.engine().Install<FrameStats>(start) : nullptr) {}
  ~FrameStatsAtExit() {
    if (stats_) stats_->Print(std::cerr);
  }
  FrameStatsAtExit(const FrameStatsAtExit&) = delete;
  FrameStatsAtExit& operator=(const FrameStatsAtExit&) = delete;

 private:
  const FrameStats* stats_;
};

}  // namespace

int RunCli(int argc, const char* const* argv) {
  const FrameStats::Clock::time_point programStart = FrameStats::Clock::now();
  cli::CommandLine line("hushrun", "Hush Run, a stealth runner.", HR_GAME_VERSION);
  CLI::App& app = line.app();
  CliOptions options;
  std::uint64_t seed = 0;
  app.add_flag("--headless", options.headless, "run without a window or sound");
  app.add_option("--frames", options.frames,
                 "run N frames, then exit (headless: 0, build and exit)")
      ->option_text("N")
      ->check(cli::WholeNumber(0, std::numeric_limits<int>::max()));
  // Checked as text: an unsigned parse takes -1 as 2^64 - 1 and clamps what lies beyond.
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "seed the game's random source (headless: a fixed one)")
          ->option_text("N")
          ->check(cli::WholeNumber(std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max()));
  app.add_option("--data-dir", options.dataDir, "keep the save in DIR (see FILES in hushrun(6))")
      ->option_text("DIR");
  app.add_option("--resources", options.resources, "read the content from DIR")
      ->option_text("DIR")
      ->check(CLI::ExistingDirectory.description(""));
  app.add_option("--ads", options.ads, "what the simulated ad network does (see hushrun(6))")
      ->option_text("POLICY");
  std::string haptics = "supported";
  app.add_option("--haptics", haptics, "headless: supported or unsupported rich haptics")
      ->option_text("WHICH")
      ->check(cli::OneOf({"supported", "unsupported"}));
  app.add_option("--notch", options.notch, "what the notch helper answers (0: no notch)")
      ->option_text("ANSWER");
  bool checkContent = false;
  app.add_flag("--check-content", checkContent,
               "check the content and every asset it needs, then exit");
  app.add_flag("--dev", options.dev, "show the developer's keys and buttons");
  app.add_flag("--no-vsync", options.noVsync, "in a window: draw without waiting for the display");
  bool frameStats = false;
  app.add_flag("--frame-stats", frameStats,
               "at exit, print frame count, median and 99th-percentile frame time on stderr");
  app.add_flag("--verbose", options.verbose, "print the engine's and drivers' log on stderr");
  QaCommands qa(app);
  SkinIconCommand icons(app);
  ReplayCommands replay(app);
  app.footer(
      "Exit status: 0 if all went well, 1 if the game or its content failed, 2 for a\n"
      "usage error. The manual page hushrun(6) tells where the game keeps its content\n"
      "and save, and how to point it at them.");
  if (const std::optional<int> done = line.Parse(argc, argv)) return *done;
  const LogRouting logRouting(options.verbose);
  if (seedOption->count() > 0) options.seed = seed;
  options.hapticsSupported = haptics == "supported";
  if (checkContent) return CheckContent(options.resources);
  // Before any session: the icons are filmed in an engine of their own.
  if (const int result = icons.Run(options.resources); result != SkinIconCommand::kNoCommand)
    return result;

  GameOptions game = options.ToGameOptions();
  if (!options.ads.empty()) {
    auto parsed = hr::AdPolicy::Parse(options.ads);
    if (!parsed) {
      return line.UsageError(fmt::format("--ads: {}", parsed.error));
    }
    game.ads = *parsed.policy;
  }
  qa.ConfigureSession(game);
  ProtectSaveAndContent(game);
  if (const int result = qa.RunWithoutSession(game); result != QaCommands::kNoCommand)
    return result;
  if (const int refused = replay.ConfigureSession(game, qa.tracePath());
      refused != ReplayCommands::kNoCommand)
    return refused;
  GameSession::Created created = GameSession::Create(game);
  if (!created.session) {
    if (created.failure == GameSession::Failure::Window)
      Complain(fmt::format("{} (try --headless to play without a window)", created.error));
    else
      Complain(created.error);
    return 1;
  }
  GameSession& session = *created.session;
  const FrameStatsAtExit stats(session, frameStats, programStart);
  for (const std::string& notice : session.notices()) Complain(notice);
  const hr::Connection saveNotices = TellSaveNotices();

  if (const int result = qa.Run(session, options.seed.value_or(GameSession::kHeadlessSeed));
      result != QaCommands::kNoCommand)
    return CheckedAtExit(result, true);
  if (const int result = replay.Run(session, qa.tracePath(), options.frames, !options.noVsync);
      result != ReplayCommands::kNoCommand)
    return CheckedAtExit(result, game.headless);
  if (game.headless) {
    session.RunFrames(options.frames);
    return CheckedAtExit(0, true);
  }
  return CheckedAtExit(WindowLoop(session).Run(options.frames, !options.noVsync), false);
}

}  // namespace app
