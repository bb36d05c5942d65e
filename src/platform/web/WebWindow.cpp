// SPDX-License-Identifier: MIT
#include "platform/web/WebWindow.h"

#include <SDL.h>
#include <emscripten/html5.h>

#include <fmt/format.h>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/input/GameControllers.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdk/NotchHelper.h"
#include "platform/web/WebPage.h"

namespace hr {
namespace {

constexpr int kDepthBits = 24;
constexpr const char* kTitle = "Hush Run";
constexpr const char* kCanvas = "#canvas";  // the page's (Module.canvas), which SDL draws on

std::string SdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

// At once, not at the next frame: a hidden page runs no frames, but its sound would play on.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* window) {
  static_cast<WebWindow*>(window)->SetPageHidden(event->hidden != 0);
  return EM_FALSE;
}

}  // namespace

GameWindow& GameWindow::Install(Engine& engine, Settings settings) {
  return Remember(engine, engine.Install<WebWindow>(
                              WebWindow::Options{.developerKeys = settings.developerKeys,
                                                 .overlay = std::move(settings.overlay)}));
}

WebWindow::WebWindow(Options options) : options_(std::move(options)) {}

WebWindow::~WebWindow() {
  Close();
}

std::string WebWindow::Open() {
  if (sdl_.window) return {};
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SdlError("cannot start SDL video");
  sdl_.videoStarted = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
  // The size is the page's: its style sheet sizes the canvas, SDL follows (resizable).
  sdl_.window =
      SDL_CreateWindow(kTitle, 0, 0, Screen::kDefaultWidth / 2, Screen::kDefaultHeight / 2,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl_.window) {
    Close();
    return SdlError("cannot use the page's canvas");
  }
  sdl_.context = SDL_GL_CreateContext(sdl_.window);
  if (!sdl_.context) {
    Close();
    return "this browser offers no WebGL 2";
  }
  SDL_GL_MakeCurrent(sdl_.window, static_cast<SDL_GLContext>(sdl_.context));
  std::string error;
  std::unique_ptr<GlRenderer> gl = GlRenderer::Create(error);
  if (gl && options_.overlay) {
    std::unique_ptr<RenderBackend> overlay = options_.overlay(error);
    if (overlay)
      gl->SetOverlay(std::move(overlay));
    else
      gl.reset();
  }
  if (!gl) {
    Close();
    return error.empty() ? "the renderer cannot be built" : error;
  }
  renderer_ = std::move(gl);
  sdl_.controllersStarted = GameControllers::Start();
  hidden_ = pageHidden_ = turned_ = false;
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibilityChange);
  budget_ = FrameBudget(static_cast<float>(emscripten_get_device_pixel_ratio()));
  RefreshSize();
  RefreshLayout();  // before the first scene's notch fetcher asks
  return {};
}

void WebWindow::Close() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
  if (hidden_) AudioBackend::SetSuspended(false);
  hidden_ = pageHidden_ = turned_ = false;
  layoutChanges_ = -1;
  renderer_.reset();  // its GL objects go while the context is still current
  sdl_.Release();
}

// SDL sizes the canvas at the device's ratio whenever the page resizes; a lighter ratio that the
// frame budget chose is laid over that each time.
void WebWindow::RefreshSize() {
  SDL_GetWindowSize(sdl_.window, &windowSize_.x, &windowSize_.y);
  SDL_GL_GetDrawableSize(sdl_.window, &drawableSize_.x, &drawableSize_.y);
  const float ratio = budget_.ratio();
  if (ratio < static_cast<float>(emscripten_get_device_pixel_ratio())) {
    drawableSize_ = glm::ivec2(glm::round(glm::vec2(windowSize_) * ratio));
    emscripten_set_canvas_element_size(kCanvas, drawableSize_.x, drawableSize_.y);
  }
  if (drawableSize_.x > 0 && drawableSize_.y > 0) Screen::SetSize(drawableSize_.x, drawableSize_.y);
  layoutChanges_ = -1;  // the notch is measured against the canvas
}

// Read only when the page says it changed: asking the style sheet every frame costs a layout.
void WebWindow::RefreshLayout() {
  const int changes = WebPage::layoutChanges();
  if (changes == layoutChanges_) return;
  layoutChanges_ = changes;
  const PageLayout layout = WebPage::Layout();
  std::string notch = layout.NotchAnswer(windowSize_);
  if (notch != NotchHelper::configuredAnswer()) NotchHelper::Configure(std::move(notch));
  SetBackground(pageHidden_, layout.turned);
}

void WebWindow::KeepToBudget() {
  const float before = budget_.ratio();
  if (!budget_.Note(Time::rawFrameTime())) return;
  WebPage::Tell(fmt::format(
      "{} of {} frames missed the display's refresh: the canvas is drawn at {:.2f} pixels a point "
      "instead of {:.2f}",
      budget_.lastMisses(), FrameBudget::kStretch, budget_.ratio(), before));
  RefreshSize();
}

void WebWindow::PollInput(Engine&) {
  if (!sdl_.window) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  RefreshLayout();
}

void WebWindow::Handle(const SDL_Event& event) {
  if (GameControllers::Handle(event)) return;
  const DesktopInput::Context context{windowSize_, drawableSize_, false, options_.developerKeys};
  switch (input_.Translate(event, context)) {
    case WebInput::Action::Hidden:
    case WebInput::Action::Shown:
      break;  // the browser told at once (OnVisibilityChange); SDL's copy comes a frame late
    case WebInput::Action::Resized:
      RefreshSize();
      break;
    case WebInput::Action::None:
      break;
  }
}

void WebWindow::SetPageHidden(bool hidden) {
  SetBackground(hidden, turned_);
}

// The game hears it as input, as it hears the desktop window's, so that a run pauses for it.
void WebWindow::SetBackground(bool pageHidden, bool turned) {
  pageHidden_ = pageHidden;
  turned_ = turned;
  const bool hidden = pageHidden || turned;
  if (hidden == hidden_) return;
  hidden_ = hidden;
  Input::QueueKeyDown(hidden ? KeyCode::Background : KeyCode::Foreground);
  AudioBackend::SetSuspended(hidden);
  Debug::Log(!hidden  ? "WebWindow: the page shows again"
             : turned ? "WebWindow: the phone is turned sideways"
                      : "WebWindow: the page is hidden");
}

void WebWindow::Render(Engine& engine) {
  if (!sdl_.window || hidden_) return;
  KeepToBudget();
  if (renderer_) renderer_->RenderFrame(engine);
}

}  // namespace hr
