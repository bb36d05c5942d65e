// SPDX-License-Identifier: MIT
#include "platform/render/DesktopWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/input/GameControllers.h"
#include "platform/render/DesktopInput.h"
#include "platform/render/DesktopSurface.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlDriver.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/render/WindowPlacement.h"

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

bool VideoDriverIs(const char* name) {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::string_view(driver) == name;
}

std::optional<glm::ivec2> RealSurfaceSize() {
  return VideoDriverIs("x11") ? DesktopSurface::CurrentSize() : std::nullopt;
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

constexpr WindowPlacement::Frame kAssumedFrame{
    DesktopWindow::kAssumedTitleBar, DesktopWindow::kAssumedBorder, DesktopWindow::kAssumedBorder,
    DesktopWindow::kAssumedBorder};
constexpr int kPrimaryDisplay = 0;

// The part of the primary display that windows may cover (without the panels and docks),
// in points; none when the system does not say.
std::optional<SDL_Rect> UsableArea() {
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(kPrimaryDisplay, &area) == 0 && area.w > 0 && area.h > 0)
    return area;
  if (SDL_GetDisplayBounds(kPrimaryDisplay, &area) == 0 && area.w > 0 && area.h > 0) return area;
  return std::nullopt;
}

// Where the window's inside goes so that the window, frame included, sits in the middle of
// the usable area: centring on the whole display can push a tall window's title bar off it.
glm::ivec2 CentredIn(const SDL_Rect& area, glm::ivec2 size, const WindowPlacement::Frame& frame) {
  const glm::ivec2 slack = glm::ivec2(area.w, area.h) - size - frame.total();
  return glm::ivec2(area.x + frame.left, area.y + frame.top) + glm::max(slack, glm::ivec2(0)) / 2;
}

}  // namespace

GameWindow& GameWindow::Install(Engine& engine, Settings settings) {
  return Remember(engine, engine.Install<DesktopWindow>(
                              DesktopWindow::Options{.stateFile = std::move(settings.stateFile),
                                                     .developerKeys = settings.developerKeys,
                                                     .overlay = std::move(settings.overlay),
                                                     .icon = std::move(settings.icon)}));
}

DesktopWindow::DesktopWindow() : DesktopWindow(Options{}) {}

// Without a display SDL quietly falls back to drawing off screen, into a window nobody sees.
// Unless a video driver was asked for by name, no display means no window.
std::string DesktopWindow::NoDisplayReason() const {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return {};
  return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

DesktopWindow::DesktopWindow(Options options) : options_(std::move(options)) {}

DesktopWindow::~DesktopWindow() {
  Close();
}

std::string DesktopWindow::Open() {
  if (sdl_.window) return {};
  if (options_.size && (options_.size->x <= 0 || options_.size->y <= 0))
    return "a window of " + std::to_string(options_.size->x) + "x" +
           std::to_string(options_.size->y) + " points cannot be opened";
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SdlError("cannot start SDL video");
  sdl_.videoStarted = true;
  if (std::string error = CreateWindowAndContext(); !error.empty()) {
    Close();
    return error;
  }
  sdl_.controllersStarted = GameControllers::Start();
  quitRequested_ = false;
  focused_ = true;
  minimised_ = false;
  // The game reads keys, not text; no on-screen keyboard or input method should pop up.
  SDL_StopTextInput();
  RefreshSize();
  return {};
}

std::string DesktopWindow::CreateWindowAndContext() {
  const std::optional<WindowState> remembered =
      options_.stateFile.empty() ? std::nullopt : WindowPlacement::Load(options_.stateFile);
  const std::optional<SDL_Rect> area = UsableArea();
  const glm::ivec2 usable = area ? glm::ivec2(area->w, area->h) : glm::ivec2(0);
  glm::ivec2 size{540, 960};  // a phone's portrait, when the display's size is not known
  if (options_.size) {
    size = *options_.size;
  } else if (area) {
    size = WindowPlacement::Choose(remembered, usable, kAssumedFrame);
  }
  const glm::ivec2 at = area ? CentredIn(*area, size, kAssumedFrame)
                             : glm::ivec2(static_cast<int>(SDL_WINDOWPOS_CENTERED));
  // Hidden until it is whole, so that it appears once, at its size.
  Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (options_.fullscreen || (remembered && remembered->fullscreen))
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Multisampled if the display offers it, else plain: the same window either way. Only a
  // context can tell what draws behind it, so a plain one comes first: a software rasteriser
  // offers samples too, at a price no frame of ours can pay, and keeps the memory a
  // multisampled context of its held even once that context goes, so it must never make one.
  // A window with no display behind it (SDL's offscreen driver: tests, tools) stays plain,
  // since nobody looks at its edges.
  const bool onScreen = !VideoDriverIs("offscreen") && !VideoDriverIs("dummy");
  OpenWindowAndContext(size, at, flags, 0);
  if (sdl_.context && onScreen && !GlDriver::Software()) {
    sdl_.DestroyWindowAndContext();
    OpenWindowAndContext(size, at, flags, kSamples);
    if (!sdl_.context) {
      sdl_.DestroyWindowAndContext();
      OpenWindowAndContext(size, at, flags, 0);
    }
  }
  if (!sdl_.window) return SdlError("cannot open a window");
  windowedSize_ = size;
  if (options_.icon && !options_.icon->pixels().empty()) SetIcon(sdl_.window, *options_.icon);
  if (!sdl_.context) return SdlError("cannot create an OpenGL 3.3 core context");
  if (SDL_GL_MakeCurrent(sdl_.window, static_cast<SDL_GLContext>(sdl_.context)) != 0)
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
  SDL_ShowWindow(sdl_.window);
  if (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) fullscreenAskedAt_ = SDL_GetTicks();
  if (!options_.size && area) FitToFrame(*area, remembered);
  return {};
}

void DesktopWindow::OpenWindowAndContext(glm::ivec2 size, glm::ivec2 at, std::uint32_t flags,
                                         int samples) {
  RequestGlContext(samples);
  sdl_.window = SDL_CreateWindow(options_.title.c_str(), at.x, at.y, size.x, size.y, flags);
  if (sdl_.window) sdl_.context = SDL_GL_CreateContext(sdl_.window);
}

// Only a shown window has a frame the window manager tells of; one larger than assumed could
// push the title bar or the bottom edge off the usable area.
void DesktopWindow::FitToFrame(const SDL_Rect& area, const std::optional<WindowState>& remembered) {
  WindowPlacement::Frame frame;
  if (SDL_GetWindowBordersSize(sdl_.window, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
      0)
    return;
  // X11 answers nothing at all, rather than an error, when the window manager keeps quiet
  // about its frame (older ones do, and frame the window all the same).
  if (frame.total() == glm::ivec2(0)) return;
  const glm::ivec2 usable{area.w, area.h};
  const glm::ivec2 size = WindowPlacement::Choose(remembered, usable, frame);
  if (size == windowedSize_) return;
  windowedSize_ = size;
  SDL_SetWindowSize(sdl_.window, size.x, size.y);
  const glm::ivec2 at = CentredIn(area, size, frame);
  SDL_SetWindowPosition(sdl_.window, at.x, at.y);
}

void DesktopWindow::SetVsync(bool vsync) {
  options_.vsync = vsync;
  if (sdl_.window) ApplyVsync();
}

void DesktopWindow::ApplyVsync() {
  vsyncActive_ = options_.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!vsyncActive_) SDL_GL_SetSwapInterval(0);
}

void DesktopWindow::Close() {
  SaveState();
  if (inBackground()) AudioBackend::SetSuspended(false);
  focused_ = true;
  minimised_ = false;
  renderer_.reset();  // its GL objects go while the context is still current
  sdl_.Release();
  vsyncActive_ = false;
}

bool DesktopWindow::fullscreen() const {
  return sdl_.window && (SDL_GetWindowFlags(sdl_.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void DesktopWindow::SetFullscreen(bool fullscreen) {
  options_.fullscreen = fullscreen;
  if (!sdl_.window) return;
  if (SDL_SetWindowFullscreen(sdl_.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Debug::Log(SdlError("DesktopWindow: cannot switch fullscreen"));
  // Back at the size it had before, also where the system does not keep it (a window that
  // opened fullscreen has only the remembered size to go back to).
  if (!fullscreen && windowedSize_.x > 0 && windowedSize_.y > 0)
    SDL_SetWindowSize(sdl_.window, windowedSize_.x, windowedSize_.y);
  fullscreenAskedAt_.reset();
  if (fullscreen) fullscreenAskedAt_ = SDL_GetTicks();
  RefreshSize();
}

// SDL takes a fullscreen request as done at once; without a window manager the window never
// grows, and a picture drawn at the display's size would be cut off by the window. Until the
// window has grown the picture fits what the window is; if it never does, the request goes.
void DesktopWindow::CheckFullscreenGranted() {
  glm::ivec2 believed{0};
  SDL_GL_GetDrawableSize(sdl_.window, &believed.x, &believed.y);
  const std::optional<glm::ivec2> real = RealSurfaceSize();
  if (!fullscreen() || !real || *real == believed) {
    fullscreenAskedAt_.reset();
    return;
  }
  if (SDL_GetTicks() - *fullscreenAskedAt_ < kFullscreenGraceMs) return;
  Debug::Log("DesktopWindow: the system did not grant fullscreen; staying in the window");
  SetFullscreen(false);
}

void DesktopWindow::SetRenderer(std::unique_ptr<RenderBackend> renderer) {
  renderer_ = std::move(renderer);
}

void DesktopWindow::SaveState() const {
  if (!sdl_.window || options_.stateFile.empty() || windowedSize_.x <= 0 || windowedSize_.y <= 0)
    return;
  if (!WindowPlacement::Save(options_.stateFile, {windowedSize_, fullscreen()}))
    Debug::Log("DesktopWindow: cannot remember the window in " + options_.stateFile.string());
}

void DesktopWindow::RefreshSize() {
  SDL_GetWindowSize(sdl_.window, &windowSize_.x, &windowSize_.y);
  const Uint32 flags = SDL_GetWindowFlags(sdl_.window);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) == 0 &&
      windowSize_.x > 0 && windowSize_.y > 0)
    windowedSize_ = windowSize_;
  SDL_GL_GetDrawableSize(sdl_.window, &drawableSize_.x, &drawableSize_.y);
  // A fullscreen request not granted (yet): the picture fits the window as it really is.
  if (fullscreenAskedAt_) {
    if (const std::optional<glm::ivec2> real = RealSurfaceSize();
        real && *real != drawableSize_ && drawableSize_.x > 0 && drawableSize_.y > 0) {
      windowSize_ = windowSize_ * *real / drawableSize_;
      drawableSize_ = *real;
    }
  }
  // A minimised window has no area; the game keeps the size it last had.
  if (drawableSize_.x > 0 && drawableSize_.y > 0) Screen::SetSize(drawableSize_.x, drawableSize_.y);
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(sdl_.window);
  const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0;
  refreshRate_ = known && mode.refresh_rate > 0 ? mode.refresh_rate : kAssumedRefreshRate;
}

void DesktopWindow::PollInput(Engine&) {
  if (!sdl_.window) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  if (fullscreenAskedAt_) {
    RefreshSize();
    if (fullscreenAskedAt_) CheckFullscreenGranted();
  }
}

void DesktopWindow::WaitWhileMinimised() {
  while (sdl_.window && minimised_ && !quitRequested_) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kMinimisedWaitMs) == 1) Handle(event);
  }
}

void DesktopWindow::Handle(const SDL_Event& event) {
  if (GameControllers::Handle(event)) return;
  const DesktopInput::Context context{windowSize_, drawableSize_, fullscreen(),
                                      options_.developerKeys};
  switch (DesktopInput::Translate(event, context)) {
    case DesktopInput::Action::Quit:
      quitRequested_ = true;
      break;
    case DesktopInput::Action::ToggleFullscreen:
      SetFullscreen(!fullscreen());
      break;
    case DesktopInput::Action::LeaveFullscreen:
      SetFullscreen(false);
      break;
    case DesktopInput::Action::Resized:
      RefreshSize();
      break;
    case DesktopInput::Action::FocusLost:
      SetBackground(false, minimised_);
      break;
    case DesktopInput::Action::FocusGained:
      SetBackground(true, minimised_);
      break;
    case DesktopInput::Action::Minimised:
      SetBackground(focused_, true);
      break;
    case DesktopInput::Action::Restored:
      SetBackground(focused_, false);
      RefreshSize();
      break;
    case DesktopInput::Action::None:
      break;
  }
}

// The game hears it as input, so that a recording and its replay pause at the same frame.
void DesktopWindow::SetBackground(bool focused, bool minimised) {
  const bool wasInBackground = inBackground();
  focused_ = focused;
  minimised_ = minimised;
  if (inBackground() == wasInBackground) return;
  Input::QueueKeyDown(inBackground() ? KeyCode::Background : KeyCode::Foreground);
  AudioBackend::SetSuspended(inBackground());
  Debug::Log(inBackground() ? "DesktopWindow: in the background" : "DesktopWindow: back in front");
}

void DesktopWindow::Render(Engine& engine) {
  if (!sdl_.window || minimised_) return;
  if (renderer_) renderer_->RenderFrame(engine);
  SDL_GL_SwapWindow(sdl_.window);
}

void DesktopWindow::PresentBlank() {
  if (!sdl_.window || minimised_) return;
  glViewport(0, 0, drawableSize_.x, drawableSize_.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(sdl_.window);
}

}  // namespace hr
