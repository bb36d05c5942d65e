// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

// Where a run hands over to the result screens. The screens sit above gameplay, so they
// register their two entry points here at creation and take them back at destruction; a run
// played without result screens (a gameplay test, a tool) hands over to nobody.
class ResultScreens final {
 public:
  struct Handlers {
    std::function<void(int rate, int coinNum, int keyNum)> showGameResult;
    std::function<void()> gameFail;
  };

  ResultScreens() = delete;

  static void Register(Handlers handlers);
  static void Unregister();
  static bool registered();

  // A won level: its coins and keys, shown at `rate`.
  static void OnShowGameResult(int rate, int coinNum, int keyNum);
  // A lost level.
  static void OnGameFail();

 private:
  static inline Handlers handlers_;
};
