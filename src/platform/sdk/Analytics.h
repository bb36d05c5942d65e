// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

// The analytics SDK stand-in. The game initialises it once at start-up; it sends nothing, and
// only records that it was initialised (a later call is counted and otherwise ignored).
class Analytics final {
 public:
  Analytics() = delete;

  static void Initialize();
  static bool initialized();
  static int initializeCalls();
  // A fresh process (tests).
  static void Reset();
};

}  // namespace hr
