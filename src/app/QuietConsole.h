// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Debug.h"

namespace app {

// Keeps the engine's log off the console for as long as it lives. A QA run or a replay has the
// log in its trace, and a batch reports its own failures: on stderr the log's lines would bury
// what the command itself says.
class QuietConsole final {
 public:
  QuietConsole() { hr::Debug::SetConsoleEnabled(false); }
  ~QuietConsole() { hr::Debug::SetConsoleEnabled(true); }
  QuietConsole(const QuietConsole&) = delete;
  QuietConsole& operator=(const QuietConsole&) = delete;
};

}  // namespace app
