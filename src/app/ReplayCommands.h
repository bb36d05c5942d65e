// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <memory>

namespace CLI {
class App;
}

namespace app {

class GameSession;
struct GameOptions;

// Recording and replaying sessions, behind one seam like the QA commands:
//   --record FILE   writes this session down as it is played, for a bug report
//   --replay FILE   plays a recording back headless and checks that it goes the same way
// and the trace (--trace) of the runs that no QA command takes: a window, headless frames and
// replays. The program calls, in order: the constructor (before parsing, after the QA
// commands registered theirs), ConfigureSession (after parsing, before the session is made),
// Run (after the session is made, when no QA command ran).
class ReplayCommands final {
 public:
  static constexpr int kNoCommand = -1;  // nothing to record, replay or trace
  static constexpr int kRefused = 2;     // a replay or a file that cannot be used

  explicit ReplayCommands(CLI::App& app);
  ~ReplayCommands();
  ReplayCommands(const ReplayCommands&) = delete;
  ReplayCommands& operator=(const ReplayCommands&) = delete;

  // Replaying: reads and checks the whole replay, and makes the session headless on its seed
  // and save. Recording: opens the file and fixes the seed. Returns kNoCommand, or the exit
  // code when the replay or a file is refused (one line on stderr says why).
  int ConfigureSession(GameOptions& options, const std::filesystem::path& trace);
  // Plays the replay (0 it went as recorded, 1 it went another way, 2 refused), or runs the
  // window or the headless frames with the recording and the trace; kNoCommand when there is
  // none of them, in which case the program runs the session as usual. `paced`: a window waits
  // for the display between frames, as without a recording (--no-vsync turns it off).
  int Run(GameSession& session, const std::filesystem::path& trace, int frames, bool paced);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace app
