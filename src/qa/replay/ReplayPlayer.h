// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "qa/replay/TraceFingerprint.h"

class SessionView;
class ReplayFile;
class Trace;

// Plays a recorded session back on a headless session made from the replay's seed and save:
// before each frame the screen size, the input and the SDK answers that frame had, then the
// frame at the frame time it had. After each frame the trace's fingerprint is compared with
// the recording's; the first frame where they part is reported, since from there on the
// replay shows something other than what the player saw.
class ReplayPlayer final {
 public:
  static constexpr int kSame = 0;
  static constexpr int kDiverged = 1;

  // Reports go to `err` as "hushrun: NAME: frame N: ...".
  ReplayPlayer(SessionView& session, Trace& trace, std::ostream& err, std::string name);

  // `frames` > 0 stops after that many. Call before the session's first frame, with the
  // SDK answers of the making of the session given.
  int Play(const ReplayFile& replay, std::int64_t frames = 0);

 private:
  void Check(std::int64_t frame, bool sameTrace);

  SessionView& session_;
  Trace& trace_;
  std::ostream& err_;
  std::string name_;
  TraceFingerprint fingerprint_;
  bool diverged_ = false;
};
