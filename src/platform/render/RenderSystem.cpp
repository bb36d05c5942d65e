// SPDX-License-Identifier: MIT
#include "platform/render/RenderSystem.h"

#include "platform/render/NullRenderBackend.h"

namespace hr {

// Draws each frame through one owned backend; a null argument becomes the null backend, so Render
// can dereference backend_ unchecked.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {}

void RenderSystem::Render(Engine& engine) {
  backend_->RenderFrame(engine);
}

}  // namespace hr
