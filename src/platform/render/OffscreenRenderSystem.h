// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/engine/EngineSystem.h"
#include "platform/render/OffscreenRenderer.h"

namespace hr {

// Where a component that needs a picture now (the skin icon renderer) has a camera filmed into
// its render texture. Installed where a GL context exists: a window, or an offscreen context
// for tools. Without it, a render texture holds only what the frame's backend left there.
class OffscreenRenderSystem final : public EngineSystem {
 public:
  explicit OffscreenRenderSystem(std::unique_ptr<OffscreenRenderer> renderer)
      : renderer_(std::move(renderer)) {}

  // The system installed in the live engine, or nullptr.
  static OffscreenRenderSystem* Current();

  // False without a renderer or a target texture, or when drawing failed.
  bool RenderCamera(const Camera& camera);

 private:
  std::unique_ptr<OffscreenRenderer> renderer_;
};

}  // namespace hr
