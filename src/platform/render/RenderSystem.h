// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/engine/EngineSystem.h"
#include "platform/render/RenderBackend.h"

namespace hr {

// Hands the frame to the render backend at the render point of the frame loop.
class RenderSystem final : public EngineSystem {
 public:
  // Without a backend, the null one.
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);

  RenderBackend& backend() { return *backend_; }
  void Render(Engine& engine) override;

 private:
  std::unique_ptr<RenderBackend> backend_;
};

}  // namespace hr
