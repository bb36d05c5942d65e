// SPDX-License-Identifier: MIT
#pragma once

struct GameContent;

// Registers with the asset manifest what the game loads by path for the content in hand: the
// coin pickup sound, the movement button icon of every mode the level table's pools demand and
// the texture of every skin in the store's catalogues. Screens that load sprites of their own
// register those where they load them.
class GameAssets final {
 public:
  GameAssets() = delete;

  static void Require(const GameContent& content);
};
