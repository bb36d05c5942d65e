// SPDX-License-Identifier: MIT
#pragma once

namespace hr {

class Engine;

// Turns the render model (cameras, renderers, materials, the skybox) into pictures. The GL
// backend draws to the window; the null backend draws nothing, for tests and headless runs.
class RenderBackend {
 public:
  RenderBackend() = default;
  RenderBackend(const RenderBackend&) = delete;
  RenderBackend& operator=(const RenderBackend&) = delete;
  virtual ~RenderBackend() = default;

  // Every camera's picture of the scene; once a frame, after deferred destruction.
  virtual void RenderFrame(Engine& engine) = 0;
};

}  // namespace hr
