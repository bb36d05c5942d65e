// SPDX-License-Identifier: MIT
#include "app/Cli.h"

#include <cstdio>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "app/GameSession.h"
#include "app/QaCommands.h"
#include "app/ReplayCommands.h"
#include "app/WindowLoop.h"

namespace app {

GameOptions CliOptions::ToGameOptions() const {
  GameOptions game;
  game.headless = headless;
  game.seed = seed;
  game.dataDir = dataDir;
  game.resourcesRoot = resources;
  game.hapticsSupported = hapticsSupported;
  game.notch = notch;
  return game;
}

namespace {

void Complain(const std::string& message) {
  fmt::print(stderr, "hushrun: {}\n", message);
}

}  // namespace

int RunCli(int argc, const char* const* argv) {
  CLI::App app{"Hush Run, a stealth runner.", "hushrun"};
  CliOptions options;
  std::uint64_t seed = 0;
  app.add_flag("--headless", options.headless, "Run without a window or sound");
  app.add_option("--frames", options.frames,
                 "Frames to run, then exit (headless default 0: build the scene and exit)")
      ->check(CLI::NonNegativeNumber);
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "Seed of the game's random source (default: fixed headless)")
          ->check(CLI::NonNegativeNumber);  // an unsigned parse would take -1 as 2^64 - 1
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
  QaCommands qa(app);
  ReplayCommands replay(app);
  app.set_version_flag("--version", "hushrun " HR_GAME_VERSION);
  app.footer("The manual page hushrun(6) tells where the game keeps its content and save.");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (seedOption->count() > 0) options.seed = seed;
  options.hapticsSupported = haptics == "supported";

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
  for (const std::string& notice : session.notices()) Complain(notice);

  if (const int result = qa.Run(session, options.seed.value_or(GameSession::kHeadlessSeed));
      result != QaCommands::kNoCommand)
    return result;
  if (const int result = replay.Run(session, qa.tracePath(), options.frames);
      result != ReplayCommands::kNoCommand)
    return result;
  if (game.headless) {
    session.RunFrames(options.frames);
    return 0;
  }
  return WindowLoop(session).Run(options.frames);
}

}  // namespace app
