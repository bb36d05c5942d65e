// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace hr {

// An OpenGL 3.3 core context with nothing on screen, for tools that render pictures: a hidden
// SDL window, on SDL's offscreen video driver (EGL, such as Mesa's llvmpipe) so that it works
// without a display. SDL_VIDEODRIVER, when set, picks another driver. The context is current
// from creation until the object goes.
class GlOffscreenContext final {
 public:
  // Null, with what went wrong in `error`, if no context can be made here.
  static std::unique_ptr<GlOffscreenContext> Create(std::string& error);
  ~GlOffscreenContext();
  GlOffscreenContext(const GlOffscreenContext&) = delete;
  GlOffscreenContext& operator=(const GlOffscreenContext&) = delete;

  // "offscreen", "x11", ...
  const std::string& videoDriver() const { return driver_; }
  // The driver's own name for what draws ("llvmpipe (LLVM 15.0.6, 256 bits)").
  const std::string& renderer() const { return renderer_; }

 private:
  GlOffscreenContext() = default;
  std::string Open();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // the SDL_GLContext
  bool videoStarted_ = false;
  std::string driver_;
  std::string renderer_;
};

}  // namespace hr
