// SPDX-License-Identifier: MIT
#include "app/Cli.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <limits>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/FrameStats.h"
#include "app/GameSession.h"
#include "app/QaCommands.h"
#include "app/ReplayCommands.h"
#include "app/SkinIconCommand.h"
#include "app/WindowLoop.h"
#include "content/ContentCheck.h"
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

// A whole number from 0 to 2^64 - 1, digits only.
CLI::Validator SeedText() {
  return CLI::Validator(
      [](std::string& text) {
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
          return fmt::format("{} is not a whole number from 0 to {}", text,
                             std::numeric_limits<std::uint64_t>::max());
        return std::string();
      },
      "UINT64");
}

// Loads the content as the game would and looks for every asset it will load by path.
int CheckContent(const std::filesystem::path& resources) {
  const ContentCheck::Report report =
      ContentCheck::Run(resources.empty() ? hr::Assets::DefaultRoot() : resources);
  for (const std::string& problem : report.problems) Complain(problem);
  if (!report.problems.empty()) return 1;
  fmt::print("hushrun: content complete: {} templates, {} recipes, {} assets\n", report.templates,
             report.recipes, report.assets);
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
  CLI::App app{"Hush Run, a stealth runner.", "hushrun"};
  CliOptions options;
  std::uint64_t seed = 0;
  app.add_flag("--headless", options.headless, "Run without a window or sound");
  app.add_option("--frames", options.frames,
                 "Frames to run, then exit (headless default 0: build the scene and exit)")
      ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  // Checked as text: an unsigned parse takes -1 as 2^64 - 1 and clamps what lies beyond.
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "Seed of the game's random source (default: fixed headless)")
          ->check(SeedText());
  app.add_option("--data-dir", options.dataDir,
                 "Folder of the save file (default: $XDG_DATA_HOME/hushrun or "
                 "~/.local/share/hushrun)");
  app.add_option("--resources", options.resources, "The resources folder")
      ->check(CLI::ExistingDirectory);
  app.add_option("--ads", options.ads,
                 "What the simulated ad network does, e.g. \"watch\", \"close\", \"nofill\", "
                 "\"rewarded=watch:2,interstitial=nofill,faults=repeat\" (see the README)");
  std::string haptics = "supported";
  app.add_option("--haptics", haptics, "Headless: whether the phone supports rich haptics")
      ->check(CLI::IsMember({"supported", "unsupported"}));
  app.add_option("--notch", options.notch,
                 "What the notch helper answers, e.g. \"1_0,0,1080,80\" (default \"0\": none)");
  bool checkContent = false;
  app.add_flag("--check-content", checkContent,
               "Check the content and every asset it needs, then exit (1: something is wrong)");
  app.add_flag(
      "--dev", options.dev,
      "Developer keys and buttons: the debug GUI's Win and Fail, the skin icon studio's Save");
  app.add_flag("--no-vsync", options.noVsync,
               "In a window: draw frames as fast as they come, without waiting for the display");
  bool frameStats = false;
  app.add_flag("--frame-stats", frameStats,
               "At exit, print the number of frames, the median and 99th-percentile frame time "
               "and the time to the first frame on stderr");
  app.add_flag("--verbose", options.verbose,
               "Print the engine's log and what the sound and GL drivers say on stderr");
  QaCommands qa(app);
  SkinIconCommand icons(app);
  ReplayCommands replay(app);
  app.set_version_flag("--version", "hushrun " HR_GAME_VERSION);
  app.footer("The manual page hushrun(6) tells where the game keeps its content and save.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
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
      Complain(fmt::format("--ads: {}", parsed.error));
      return 2;
    }
    game.ads = *parsed.policy;
  }
  qa.ConfigureSession(game);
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
