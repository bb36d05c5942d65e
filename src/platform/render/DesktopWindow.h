// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GameWindow.h"
#include "platform/render/GlWindowParts.h"

struct SDL_Rect;
struct SDL_Window;
union SDL_Event;

namespace hr {

class RenderBackend;
class Texture2D;
struct WindowState;

// The desktop window: a portrait, resizable SDL window with an OpenGL 3.3 core context.
// Install it, then Open it; until it is open (or if opening failed) every hook does nothing.
// At the input step it turns SDL's events (the game controllers' too) into Input and Screen;
// at the render step it hands the frame to its renderer (the GL one) and shows it.
//
// The desktop's habits: it opens at the size it was left at, or as the largest portrait
// window the display holds; Escape leaves fullscreen first; when it loses the focus or is
// minimised the game hears KeyCode::Background (KeyCode::Foreground when it is back) and the
// sound falls silent; a minimised window draws nothing, and the loop waits for it.
class DesktopWindow final : public GameWindow {
 public:
  static constexpr int kAssumedRefreshRate = 60;  // Hz
  // A fullscreen request that the window has not grown to meet this long after it is taken
  // back: there is no window manager to grant it (milliseconds).
  static constexpr std::uint32_t kFullscreenGraceMs = 750;
  // A minimised window wakes this often to look for events, at most (milliseconds).
  static constexpr int kMinimisedWaitMs = 250;
  // Before the window manager has said what its frame is: room for a title bar.
  static constexpr int kAssumedTitleBar = 40;  // points
  static constexpr int kAssumedBorder = 4;     // points, each other side

  struct Options {
    // Points; unset: as remembered in `stateFile`, or the largest portrait that fits.
    std::optional<glm::ivec2> size{};
    std::string title = "Hush Run";
    bool fullscreen = false;  // or as remembered
    // Where the window keeps its size and fullscreen state between launches; empty: nowhere.
    std::filesystem::path stateFile{};
    // The developer's keys (Q) reach the game; a player's window drops them.
    bool developerKeys = false;
    bool vsync = true;
    // The game's UI: &GlUiRenderer::Create (from the UI model, which the render layer cannot
    // name). None: the scene alone.
    OverlayFactory overlay{};
    // Shown in the title bar and the task switcher; none: the system's default.
    std::shared_ptr<const Texture2D> icon{};
  };

  DesktopWindow();
  explicit DesktopWindow(Options options);
  ~DesktopWindow() override;

  // Empty on success, else what went wrong (no display, no OpenGL 3.3, ...); a failed open
  // leaves nothing behind and may be retried.
  // No DISPLAY nor WAYLAND_DISPLAY, unless SDL_VIDEODRIVER names a driver.
  std::string NoDisplayReason() const override;
  std::string Open() override;
  bool isOpen() const { return sdl_.window != nullptr; }

  // The player closed the window (or the system asked the game to quit).
  bool quittable() const override { return true; }
  void RequestQuit() override { quitRequested_ = true; }
  bool quitRequested() const override { return quitRequested_; }
  // Lost the focus or minimised: the game is paused and silent.
  bool inBackground() const override { return !focused_ || minimised_; }
  bool minimised() const override { return minimised_; }
  // While minimised: blocks on SDL's events, drawing and ticking nothing, until the window is
  // back or the player quits.
  void WaitWhileMinimised() override;
  // Whether buffer swaps wait for the display; when they do not, the frame pacer sleeps.
  bool vsyncActive() const override { return vsyncActive_; }
  // Asks for swaps that wait for the display, or that do not (to measure what a frame costs).
  void SetVsync(bool vsync) override;
  // Of the display the window is on; 60 when the system does not say.
  int displayRefreshRate() const override { return refreshRate_; }
  bool fullscreen() const;
  void SetFullscreen(bool fullscreen);

  // Replaces the GL renderer that Open set up; null draws nothing (the frame is still shown).
  void SetRenderer(std::unique_ptr<RenderBackend> renderer);
  RenderBackend* renderer() const { return renderer_.get(); }

  void PollInput(Engine& engine) override;  // drains SDL's events into Input and Screen
  void Render(Engine& engine) override;     // draws the frame and swaps it onto the window
  // A frame with nothing in it, cleared and swapped: the least a frame costs on this window.
  void PresentBlank();

 private:
  void Close();
  std::string CreateWindowAndContext();
  void OpenWindowAndContext(glm::ivec2 size, glm::ivec2 at, std::uint32_t flags, int samples);
  void FitToFrame(const SDL_Rect& area, const std::optional<WindowState>& remembered);
  void ApplyVsync();
  void RefreshSize();
  // A fullscreen request under way: granted once the window has grown, else taken back.
  void CheckFullscreenGranted();
  void Handle(const SDL_Event& event);
  void SetBackground(bool focused, bool minimised);
  void SaveState() const;

  Options options_;
  GlWindowParts sdl_;
  bool quitRequested_ = false;
  bool vsyncActive_ = false;
  bool focused_ = true;
  bool minimised_ = false;
  glm::ivec2 windowSize_{0};    // points
  glm::ivec2 windowedSize_{0};  // points, the size to remember: not fullscreen nor maximised
  glm::ivec2 drawableSize_{0};  // pixels
  int refreshRate_ = kAssumedRefreshRate;
  std::optional<std::uint32_t> fullscreenAskedAt_;  // SDL's milliseconds
  std::unique_ptr<RenderBackend> renderer_;
};

}  // namespace hr
