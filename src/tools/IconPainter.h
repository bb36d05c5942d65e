// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/Texture2D.h"

// Draws the UI sprites of the menus: the settings toggles, the store's tabs and tile frames,
// the result screens' keys and the chest room's chests, backgrounds and coin.
class IconPainter final {
 public:
  enum class Tile { Equipped, Owned, Locked };

  IconPainter() = delete;

  static hr::Texture2D Sound(bool on);    // a speaker with waves; muted: a cross
  static hr::Texture2D Haptics(bool on);  // a vibrating phone; off: struck through
  static hr::Texture2D Tab(bool selected);
  static hr::Texture2D TileFrame(Tile tile);
  static hr::Texture2D Key(bool held);  // gold when held, grey when missing
  static hr::Texture2D Chest(bool open);
  static hr::Texture2D ChestBackground(bool opened);
  static hr::Texture2D Coin();
};
