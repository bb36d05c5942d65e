// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/web/PageLayout.h"

namespace hr {

// The page around the game (page/index.html and page/pre.js): where it put the game's content
// and the save's folder, and what it shows besides the canvas.
class WebPage final {
 public:
  // The content package, unpacked at this path before the program starts.
  static constexpr const char* kContentFolder = "/resources";
  // The save's folder: IndexedDB's copy of it, loaded before the program starts.
  static constexpr const char* kSaveFolder = "/save";

  WebPage() = delete;

  // The game is up: the loading screen goes.
  static void Ready();
  // The game cannot run here; the page shows why, in place of the game.
  static void Fail(const std::string& message);
  // A line on the browser's console (the desktop prints these on stderr).
  static void Tell(const std::string& message);
  // Shown over the game until replaced; empty takes it away. What a player must know while
  // playing, such as progress that cannot be saved.
  static void Notice(const std::string& text);

  // How the page is laid out now (held sideways, the safe area's top inset).
  static PageLayout Layout();
  // Counts the page's layout changes (a rotation, a resize), so that a frame can tell cheaply
  // whether to read the layout again.
  static int layoutChanges();
};

}  // namespace hr
