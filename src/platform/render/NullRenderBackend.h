// SPDX-License-Identifier: MIT
#pragma once

#include "platform/render/RenderBackend.h"

namespace hr {

// Draws no geometry. A camera with a target texture gets its target cleared to the colour
// the camera clears to, so that read-backs show what a real backend would show behind the
// scene.
class NullRenderBackend final : public RenderBackend {
 public:
  void RenderFrame(Engine& engine) override;

  int framesRendered() const { return framesRendered_; }
  int camerasLastFrame() const { return camerasLastFrame_; }

 private:
  int framesRendered_ = 0;
  int camerasLastFrame_ = 0;
};

}  // namespace hr
