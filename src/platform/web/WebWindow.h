// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GameWindow.h"
#include "platform/render/GlWindowParts.h"
#include "platform/web/FrameBudget.h"
#include "platform/web/WebInput.h"

struct SDL_Window;
union SDL_Event;

namespace hr {

class RenderBackend;

// The browser page's window: the page's canvas (id "canvas"), which the page's style sheet
// sizes to fill the screen, drawn at the device's pixel ratio with a WebGL 2 context (OpenGL ES
// 3.0) by the desktop's renderers. At the input step it turns SDL's events into Input and
// Screen (see WebInput for touches); at the render step it draws the frame, which the browser
// shows when the animation frame ends.
//
// The phone's habits: a hidden page (another tab, the home screen, the screen off) is in the
// background, and the game hears KeyCode::Background when it is back, before anything else of
// that frame, then KeyCode::Foreground; the browser runs no frames meanwhile. A phone held
// sideways is in the background too, for as long as the page's "Turn your phone" card covers
// the game: the frames go on, the game hears KeyCode::Background at once and stands still. The
// notch helper answers from the page's safe area, read again whenever the page's layout changes.
// A page is closed by the browser, never by the game, so it never asks to quit.
//
// The canvas starts at the device's pixel ratio; a phone too slow to fill it in time gets a
// lighter one (see FrameBudget), told on the browser's console.
class WebWindow final : public GameWindow {
 public:
  struct Options {
    bool developerKeys = false;
    OverlayFactory overlay{};
  };

  explicit WebWindow(Options options);
  ~WebWindow() override;

  // Empty on success, else why not (the browser offers no WebGL 2, ...).
  std::string Open() override;
  bool quittable() const override { return false; }
  void RequestQuit() override {}
  bool quitRequested() const override { return false; }
  bool minimised() const override { return hidden_; }
  // The browser holds back a hidden page's animation frames itself.
  void WaitWhileMinimised() override {}
  bool vsyncActive() const override { return true; }  // animation frames follow the display
  void SetVsync(bool) override {}
  int displayRefreshRate() const override { return kAssumedRefreshRate; }

  void PollInput(Engine& engine) override;
  void Render(Engine& engine) override;

  // The browser says the page was hidden or shows again. The page goes silent at once, and
  // the game hears of it at its next frame.
  void SetPageHidden(bool hidden);

  RenderBackend* renderer() const { return renderer_.get(); }
  glm::ivec2 canvasPixels() const { return drawableSize_; }
  glm::ivec2 canvasPoints() const { return windowSize_; }

 private:
  static constexpr int kAssumedRefreshRate = 60;

  void Close();
  void RefreshSize();
  void Handle(const SDL_Event& event);
  void RefreshLayout();
  void SetBackground(bool pageHidden, bool turned);
  void KeepToBudget();

  Options options_;
  GlWindowParts sdl_;
  bool hidden_ = false;  // the page is hidden or turned: the game is in the background
  bool pageHidden_ = false;
  bool turned_ = false;
  int layoutChanges_ = -1;      // the page's count when its layout was last read
  glm::ivec2 windowSize_{0};    // CSS pixels
  glm::ivec2 drawableSize_{0};  // device pixels
  WebInput input_;
  FrameBudget budget_{1.0f};
  std::unique_ptr<RenderBackend> renderer_;
};

}  // namespace hr
