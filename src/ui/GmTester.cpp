// SPDX-License-Identifier: MIT
#include "ui/GmTester.h"

#include "platform/render/Screen.h"
#include "platform/ui/Gui.h"
#include "ui/InGameUIController.h"

// Draws two buttons and hands a click straight to the live InGameUIController. Heights are scaled
// by the width, so on a 1000 by 2000 screen each button is 80 wide and 100 high.
void GmTester::OnDebugGui() {
  const auto w = static_cast<float>(hr::Screen::width());
  const auto h = static_cast<float>(hr::Screen::height());
  // Straight to the result screens, whatever the run is doing.
  if (hr::Gui::Button({kWinX * w, kTop * h, kWidth * w, kHeight * w}, "Win"))
    if (InGameUIController* results = InGameUIController::Instance.get())
      results->OnShowGameResult(kWinRate, kWinCoins, kWinKeys);
  if (hr::Gui::Button({kFailX * w, kTop * h, kWidth * w, kHeight * w}, "Fail"))
    if (InGameUIController* results = InGameUIController::Instance.get()) results->OnGameFail();
}
