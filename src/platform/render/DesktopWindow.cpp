// SPDX-License-Identifier: MIT
#include "platform/render/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/engine/Debug.h"
#include "platform/render/DesktopInput.h"
#include "platform/render/GlDriver.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"

namespace hr {
namespace {

constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;
constexpr int kDepthBits = 24;
constexpr int kSamples = 4;  // multisampled edges, where the driver offers them

std::string SdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

void RequestGlContext(int samples) {
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
}

// The surface only borrows the pixels; SDL copies them into the icon.
void SetIcon(SDL_Window* window, const Texture2D& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(icon.pixels().data()), icon.width(), icon.height(), 32,
      icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

DesktopWindow::DesktopWindow() : DesktopWindow(Options{}) {}

DesktopWindow::DesktopWindow(Options options) : options_(std::move(options)) {}

DesktopWindow::~DesktopWindow() {
  Close();
}

std::string DesktopWindow::Open() {
  if (window_) return {};
  if (options_.width <= 0 || options_.height <= 0)
    return "a window of " + std::to_string(options_.width) + "x" + std::to_string(options_.height) +
           " points cannot be opened";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SdlError("cannot start SDL video");
  videoStarted_ = true;
  if (std::string error = CreateWindowAndContext(); !error.empty()) {
    Close();
    return error;
  }
  quitRequested_ = false;
  // The game reads keys, not text; no on-screen keyboard or input method should pop up.
  SDL_StopTextInput();
  RefreshSize();
  return {};
}

std::string DesktopWindow::CreateWindowAndContext() {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Multisampled if the display offers it, else plain: the same window either way. A software
  // rasteriser offers samples too, at a price no frame of ours can pay: plain edges there.
  for (const int samples : {kSamples, 0}) {
    RequestGlContext(samples);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options_.width, options_.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (context_ && (samples == 0 || !GlDriver::Software())) break;
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_) return SdlError("cannot open a window");
  if (options_.icon && !options_.icon->pixels().empty()) SetIcon(window_, *options_.icon);
  if (!context_) return SdlError("cannot create an OpenGL 3.3 core context");
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0)
    return SdlError("cannot use the OpenGL context");
  const int version = epoxy_gl_version();
  if (version < kGlMajor * 10 + kGlMinor)
    return "OpenGL " + std::to_string(kGlMajor) + "." + std::to_string(kGlMinor) +
           " is needed, the driver offers " + std::to_string(version / 10) + "." +
           std::to_string(version % 10);
  ApplyVsync();

  std::string error;
  std::unique_ptr<GlRenderer> gl = GlRenderer::Create(error);
  if (!gl) return error;
  if (options_.overlay) {
    std::unique_ptr<RenderBackend> overlay = options_.overlay(error);
    if (!overlay) return error.empty() ? "the overlay renderer cannot be built" : error;
    gl->SetOverlay(std::move(overlay));
  }
  renderer_ = std::move(gl);
  return {};
}

void DesktopWindow::SetVsync(bool vsync) {
  options_.vsync = vsync;
  if (window_) ApplyVsync();
}

void DesktopWindow::ApplyVsync() {
  vsyncActive_ = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsyncActive_) SDL_GL_SetSwapInterval(0);
}

void DesktopWindow::Close() {
  renderer_.reset();  // its GL objects go while the context is still current
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
  vsyncActive_ = false;
}

bool DesktopWindow::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopWindow::SetFullscreen(bool fullscreen) {
  options_.fullscreen = fullscreen;
  if (!window_) return;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Debug::Log(SdlError("DesktopWindow: cannot switch fullscreen"));
  RefreshSize();
}

void DesktopWindow::SetRenderer(std::unique_ptr<RenderBackend> renderer) {
  renderer_ = std::move(renderer);
}

void DesktopWindow::RefreshSize() {
  SDL_GetWindowSize(window_, &windowSize_.x, &windowSize_.y);
  SDL_GL_GetDrawableSize(window_, &drawableSize_.x, &drawableSize_.y);
  // A minimised window has no area; the game keeps the size it last had.
  if (drawableSize_.x > 0 && drawableSize_.y > 0) Screen::SetSize(drawableSize_.x, drawableSize_.y);
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0;
  refreshRate_ = known && mode.refresh_rate > 0 ? mode.refresh_rate : kAssumedRefreshRate;
}

void DesktopWindow::PollInput(Engine&) {
  if (!window_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const DesktopInput::Metrics metrics{windowSize_, drawableSize_};
    switch (DesktopInput::Translate(event, metrics)) {
      case DesktopInput::Action::Quit:
        quitRequested_ = true;
        break;
      case DesktopInput::Action::ToggleFullscreen:
        SetFullscreen(!fullscreen());
        break;
      case DesktopInput::Action::Resized:
        RefreshSize();
        break;
      case DesktopInput::Action::None:
        break;
    }
  }
}

void DesktopWindow::Render(Engine& engine) {
  if (!window_) return;
  if (renderer_) renderer_->RenderFrame(engine);
  SDL_GL_SwapWindow(window_);
}

void DesktopWindow::PresentBlank() {
  if (!window_) return;
  glViewport(0, 0, drawableSize_.x, drawableSize_.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window_);
}

}  // namespace hr
