// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "platform/engine/Signal.h"
#include "qa/BotPlayer.h"
#include "qa/Trace.h"

namespace app {
class GameSession;
}  // namespace app

// Plays levels with a bot and prints one line per level:
//   level=1 recipe=1 result=won seconds=21.350 coins=2
// with a note="..." when the level timed out or its run did not start. Until the result
// screens lead on, the next level begins the way they will begin it: the home screen's
// InitLevelShow and OnNewGameInit (which resets the level), then a click on "startGameBtn".
class BotPlaythrough final {
 public:
  static constexpr double kLevelTimeout = 300.0;  // seconds of frames that one run may take
  static constexpr int kPlayed = 0;
  static constexpr int kBroken = 2;  // the scene offers no way to start a run

  BotPlaythrough(app::GameSession& session, Trace& trace, std::ostream& out, std::ostream& err,
                 BotPlayer player);

  int Play(int levels);

 private:
  void Frame();
  void NextLevel();
  // Plays the level that is reset and waiting; false if it could not be started at all.
  bool PlayLevel();

  app::GameSession& session_;
  Trace& trace_;
  std::ostream& out_;
  std::ostream& err_;
  BotPlayer player_;
  // The current run: when it started, and whether it was won once it has ended.
  double startedAt_ = 0.0;
  std::optional<bool> won_;
  hr::Connection started_;
  hr::Connection ended_;
};
