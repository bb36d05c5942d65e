// SPDX-License-Identifier: MIT
#include "platform/render/GlOffscreenContext.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/render/GlApi.h"

namespace hr {
namespace {

// Opens an OpenGL 3.3 core context on a hidden window and keeps it current. Create runs Open,
// which starts SDL video, makes the window and then the context, and checks the version. Each step
// records what it acquired, so the destructor can undo a partial Open as well as a complete one,
// in reverse order.
constexpr const char* kHeadlessDriver = "offscreen";
constexpr int kGlMajor = 3;
constexpr int kGlMinor = 3;
constexpr int kWindowSide = 16;  // pixels; nothing is drawn to it

std::string SdlError(const std::string& what) {
  return what + ": " + SDL_GetError();
}

// The driver SDL was told to use, or the headless one; a driver asked for by name wins.
std::string StartVideo() {
  // Video that already runs keeps its driver; this call only adds a reference, which the
  // destructor gives back.
  if (SDL_WasInit(SDL_INIT_VIDEO))
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? "" : SdlError("cannot start SDL video");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
  if (!chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, kHeadlessDriver);
  const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The text is taken before the hint is reset, while SDL's last error is still the one from
  // starting video.
  std::string error = started == 0 ? "" : SdlError("cannot start SDL video");
  if (!chosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return error;
}

}  // namespace

std::unique_ptr<GlOffscreenContext> GlOffscreenContext::Create(std::string& error) {
  std::unique_ptr<GlOffscreenContext> context(new GlOffscreenContext());
  error = context->Open();
  if (!error.empty()) return nullptr;
  return context;
}

std::string GlOffscreenContext::Open() {
  if (std::string error = StartVideo(); !error.empty()) return error;
  // Set only after success, so that the destructor never releases a reference that was not taken.
  videoStarted_ = true;
  if (const char* name = SDL_GetCurrentVideoDriver()) driver_ = name;
  // SDL reads these attributes when it makes the window and the context, so they come before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  window_ =
      SDL_CreateWindow("Hush Run (offscreen)", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                       kWindowSide, kWindowSide, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window_) return SdlError("cannot make a hidden window on the " + driver_ + " video driver");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return SdlError("cannot create an OpenGL 3.3 core context");
  if (SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0)
    return SdlError("cannot use the OpenGL context");
  // The version is major times ten plus minor: 3.3 reads 33, and a driver answering 31 is refused
  // as "3.1". The query needs the context made current above.
  const int version = epoxy_gl_version();
  if (version < kGlMajor * 10 + kGlMinor)
    return "OpenGL 3.3 is needed, the driver offers " + std::to_string(version / 10) + "." +
           std::to_string(version % 10);
  if (const auto* name = glGetString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(name);
  return {};
}

GlOffscreenContext::~GlOffscreenContext() {
  // The context goes before its window, and the window before the video system that owns it.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace hr
