// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct GameOptions;

// The program's own command-line options (the QA interface adds its own, see QaCommands.h).
struct CliOptions {
  bool headless = false;
  // Headless: frames to run before exiting (0 builds the scene and exits). In a window: 0 runs
  // until the window is closed, N > 0 closes it after N frames.
  int frames = 0;
  std::optional<std::uint64_t> seed;
  std::filesystem::path dataDir;    // empty: the user's data folder
  std::filesystem::path resources;  // empty: the default resources folder
  std::string ads;                  // the ad network's policy as text; empty: its default
  bool hapticsSupported = true;     // headless: the stand-in phone's answer
  std::string notch = "0";          // what the notch helper answers
  bool dev = false;                 // the developer's keys and buttons
  bool noVsync = false;             // in a window: frames as fast as they come, unpaced
  bool verbose = false;             // the engine log and the drivers' chatter on stderr

  GameOptions ToGameOptions() const;
};

// The whole `hushrun` program, so that tests run it in-process: parses the command line,
// makes the session, hands it to the QA commands, and otherwise runs the frames or the window.
// Returns the exit code; one-line messages go to stderr.
int RunCli(int argc, const char* const* argv);

}  // namespace app
