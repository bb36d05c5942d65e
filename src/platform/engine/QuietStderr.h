// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// Holds back what native libraries print on the process's stderr while the object lives: the
// sound and GL drivers chatter as they open (no sound card, a missing driver module) and the
// player has nothing to do about it. What fails still reaches the game as an error message.
// Image decoders complain there too, without naming the file. Not quiet: does nothing. Around
// a call that starts a device or decodes a file, on the thread that runs the game.
class QuietStderr final {
 public:
  explicit QuietStderr(bool quiet);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the real stderr, while it is held back
};

}  // namespace hr
