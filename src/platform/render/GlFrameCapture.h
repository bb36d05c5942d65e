// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GlResolveTarget.h"

namespace hr {

class Engine;
class GlOffscreenContext;
class GlRenderer;
class RenderBackend;
class Texture2D;

// Pictures of the game's frame without a window: the scene renderer and its overlay (the UI)
// draw into a multisampled framebuffer of the asked size, exactly as they draw into a window
// of that size, and the resolved picture is read back. It brings its own offscreen OpenGL
// context (see GlOffscreenContext), made when the capture is, so that only runs that take
// pictures pay for one. Drawing reads the scene and changes nothing in it: no frame runs.
class GlFrameCapture final {
 public:
  static constexpr int kSamples = 4;  // per pixel, where the driver offers them
  // Makes what the scene renderer draws over the scene once the context exists: the game's UI
  // (&GlUiRenderer::Create, from the UI model, which this layer cannot name), as the window's.
  using OverlayFactory = std::function<std::unique_ptr<RenderBackend>(std::string& error)>;

  // Null, with the reason in `error`, when no OpenGL 3.3 context can be made here or the
  // renderers cannot be built in it.
  static std::unique_ptr<GlFrameCapture> Create(const OverlayFactory& overlay, std::string& error);
  ~GlFrameCapture();
  GlFrameCapture(const GlFrameCapture&) = delete;
  GlFrameCapture& operator=(const GlFrameCapture&) = delete;

  // The current frame of `engine` as a window of `size` pixels would show it: opaque, row 0 at
  // the top. The screen takes that size while the frame is drawn and its own afterwards. Null,
  // with the reason in `error`, for a size the driver cannot draw or when drawing failed.
  std::shared_ptr<Texture2D> Capture(Engine& engine, glm::ivec2 size, std::string& error);

  // The driver's own name for what draws ("llvmpipe (LLVM 15.0.6, 256 bits)").
  const std::string& rendererName() const;

 private:
  GlFrameCapture() = default;
  std::string PrepareTarget(glm::ivec2 size);

  std::unique_ptr<GlOffscreenContext> context_;
  std::unique_ptr<GlRenderer> renderer_;
  GlResolveTarget target_;
};

}  // namespace hr
