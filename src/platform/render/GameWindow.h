// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/EngineSystem.h"

namespace hr {

class Engine;
class RenderBackend;
class Texture2D;

// The window the game is played in, whichever backend shows it: the desktop's SDL window
// (DesktopWindow) or the browser page's canvas (WebWindow). The build links one of them, and
// Install makes that one. Until Open succeeds every hook does nothing.
class GameWindow : public EngineSystem {
 public:
  // Makes what the GL renderer draws over the scene, once the context exists; null with the
  // reason in `error` if it cannot.
  using OverlayFactory = std::function<std::unique_ptr<RenderBackend>(std::string& error)>;

  // What the game asks of any window.
  struct Settings {
    // Where the window keeps its size between launches; empty: nowhere. A page has none.
    std::filesystem::path stateFile{};
    bool developerKeys = false;  // the developer's keys (Q) reach the game
    // The game's UI: &GlUiRenderer::Create (from the UI model, which the render layer cannot
    // name). None: the scene alone.
    OverlayFactory overlay{};
    // The game's icon, where the window shows one (a page has its own in the page).
    std::shared_ptr<const Texture2D> icon{};
  };

  // Installs the build's window in `engine`, not yet open.
  static GameWindow& Install(Engine& engine, Settings settings);
  // The window that Install put into the live engine, or nullptr (headless, or none yet).
  static GameWindow* Installed();

  GameWindow() = default;
  ~GameWindow() override;

  // Why there is nothing to open a window on here, or empty; asked before Open.
  virtual std::string NoDisplayReason() const { return {}; }
  // Empty on success, else what went wrong; a failed open leaves nothing behind.
  virtual std::string Open() = 0;
  // Whether the game may offer to quit: a desktop program may, a page is closed by its browser.
  virtual bool quittable() const = 0;
  virtual void RequestQuit() = 0;
  // The player closed the window (or the system asked the game to quit).
  virtual bool quitRequested() const = 0;
  // Nothing to show: the loop may wait (WaitWhileMinimised) instead of running empty frames.
  virtual bool minimised() const = 0;
  // Out of the player's sight or focus: the game stands still, so the loop draws only now and then.
  virtual bool inBackground() const { return minimised(); }
  virtual void WaitWhileMinimised() = 0;
  // Whether showing a frame waits for the display; when it does not, the loop paces itself.
  virtual bool vsyncActive() const = 0;
  virtual void SetVsync(bool vsync) = 0;
  virtual int displayRefreshRate() const = 0;

 protected:
  // For Install: the window it put into `engine`.
  static GameWindow& Remember(Engine& engine, GameWindow& window);
};

}  // namespace hr
