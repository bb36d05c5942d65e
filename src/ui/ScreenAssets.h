// SPDX-License-Identifier: MIT
#pragma once

// Registers with the asset manifest what the screens load by path while the game plays, long
// after the scene was built: every skin's icon and progress pictures, the chest room's and the
// result screens' sprites, the store's frames and tabs, the switches' faces, the run's sounds
// and the music. So a missing or broken one is found by the content check and told once at
// start, not met by a player as a blank button or a silent chest.
class ScreenAssets final {
 public:
  ScreenAssets() = delete;

  static void Require();
};
