// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace CLI {
class App;
}

namespace app {

class GameSession;
struct GameOptions;

// The QA interface on the command line, behind one seam so that the program stays small:
//   --bot perfect|human|idle [--levels N] [--bot-reward plain|ads]
//                                           a bot plays N levels, one result line per level
//   --balance [--levels N] [--runs R] --out DIR   the balance report over R seeds
//   --script FILE                           an automation script drives the game
//   --trace FILE                            the run's events, as JSON Lines (any run: the
//                                           program hands it on when no QA command is given)
// Both commands run headless at the fixed frame step, so a seed and a command replay the same
// run byte for byte. The program calls, in this order: the constructor (before parsing:
// registers the options on the parser), ConfigureSession (after parsing, before the session is
// made), RunWithoutSession (still before), Run (after the session is made, before its first
// frame).
class QaCommands final {
 public:
  static constexpr int kNoCommand = -1;  // Run's result when no QA command was given

  explicit QaCommands(CLI::App& app);
  ~QaCommands();
  QaCommands(const QaCommands&) = delete;
  QaCommands& operator=(const QaCommands&) = delete;

  // Forces a headless session for a bot or a script, with the developer's tools.
  void ConfigureSession(GameOptions& options) const;
  // The commands that make sessions of their own (the balance report), run before the
  // program makes one; kNoCommand otherwise.
  int RunWithoutSession(const GameOptions& options);
  // Runs the QA command given on the command line and returns the exit code (a script: 0
  // passed, 1 a step failed, 2 the script is broken; a bot: 0 played, 2 could not play), or
  // kNoCommand, in which case the program runs the game as usual.
  // `seed` seeds the bots' own draws (a human bot's reaction times).
  int Run(GameSession& session, std::uint64_t seed);
  // The --trace file; empty without one.
  const std::filesystem::path& tracePath() const;

 private:
  struct Options;  // the parsed values, owned by the implementation
  std::unique_ptr<Options> options_;
};

}  // namespace app
