// SPDX-License-Identifier: MIT
#include "tools/GmTester.h"

#include "gameplay/ResultScreens.h"
#include "platform/render/Screen.h"
#include "platform/ui/Gui.h"

// Draws two debug buttons that jump straight to the win or fail result; heights are scaled by the
// screen width, so the buttons keep their shape.
void GmTester::OnDebugGui() {
  const auto w = static_cast<float>(hr::Screen::width());
  const auto h = static_cast<float>(hr::Screen::height());
  if (hr::Gui::Button({kWinX * w, kTop * h, kWidth * w, kHeight * w}, "Win"))
    ResultScreens::OnShowGameResult(kWinRate, kWinCoins, kWinKeys);
  if (hr::Gui::Button({kFailX * w, kTop * h, kWidth * w, kHeight * w}, "Fail"))
    ResultScreens::OnGameFail();
}
