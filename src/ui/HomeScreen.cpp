// SPDX-License-Identifier: MIT
#include "ui/HomeScreen.h"

#include "gameplay/TestControl.h"

void HomeScreen::InitLevelShow() {}

void HomeScreen::OnNewGameInit() {
  // Until the home screen is in the game, its reset of the level is all there is to do.
  if (TestControl* level = TestControl::Instance.get()) level->ResetLevel();
}
