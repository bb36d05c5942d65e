// SPDX-License-Identifier: MIT
#include "gameplay/ResultScreens.h"

#include <utility>

void ResultScreens::Register(Handlers handlers) {
  handlers_ = std::move(handlers);
}

void ResultScreens::Unregister() {
  handlers_ = {};
}

bool ResultScreens::registered() {
  return static_cast<bool>(handlers_.showGameResult);
}

void ResultScreens::OnShowGameResult(int rate, int coinNum, int keyNum) {
  // A copy: the handler may take the registration back while it runs.
  if (auto show = handlers_.showGameResult) show(rate, coinNum, keyNum);
}

void ResultScreens::OnGameFail() {
  if (auto fail = handlers_.gameFail) fail();
}
