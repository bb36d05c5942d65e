// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace CLI {
class App;
}
class GameSession;
struct CliOptions;
struct GameOptions;

// The QA interface's commands (bots, level runs, scripts, traces) behind one seam, so that they
// grow in their own files while the program stays small. The program calls, in this order:
// the constructor (before parsing: registers the commands' options on the parser),
// ConfigureSession (after parsing, before the session is made), Run (after the session is made,
// before its first frame).
class QaCommands final {
 public:
  static constexpr int kNoCommand = -1;  // Run's result when no QA command was given

  explicit QaCommands(CLI::App& app);
  ~QaCommands();
  QaCommands(const QaCommands&) = delete;
  QaCommands& operator=(const QaCommands&) = delete;

  // May adjust the session that is about to be made (force headless, memory prefs, ...).
  void ConfigureSession(GameOptions& options) const;
  // Runs the QA command given on the command line and returns the exit code, or kNoCommand,
  // in which case the program runs the game as usual.
  int Run(GameSession& session, const CliOptions& options);

 private:
  struct Options;  // the parsed values, owned by the implementation
  std::unique_ptr<Options> options_;
};
