// SPDX-License-Identifier: MIT
#pragma once

// The result screens' hand-over to the home screen, which shows the level and resets it.
class HomeScreen final {
 public:
  HomeScreen() = delete;
  static void InitLevelShow();
  static void OnNewGameInit();
};
