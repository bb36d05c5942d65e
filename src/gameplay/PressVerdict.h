// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// How the runner judged a movement-button press: the rows of its decision table, first match
// wins. The numbers are the rows as the trace prints them.
enum class PressVerdict {
  NotRunning = 1,         // ignored: no run under way
  CorrectSwitch = 2,      // the demanded mode while a switch is owed
  WrongWhileOwed = 3,     // another mode while a switch is owed: a miss
  FreeSwitch = 4,         // no switch owed and no locked zone: switches freely
  IgnoredDangerMode = 5,  // rope or climb asked for outside their zone
  WrongWhileLocked = 6,   // the zone's mode pressed again inside it after leaving it: a miss
  Ignored = 7,
};

constexpr int PressVerdictRow(PressVerdict verdict) {
  return static_cast<int>(verdict);
}
