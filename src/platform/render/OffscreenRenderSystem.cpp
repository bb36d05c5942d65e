// SPDX-License-Identifier: MIT
#include "platform/render/OffscreenRenderSystem.h"

#include "platform/engine/Engine.h"

namespace hr {

// Finds the system through the current engine and forwards cameras to the renderer it owns;
// without an engine, RenderCamera still draws and only skips settling the looks.
OffscreenRenderSystem* OffscreenRenderSystem::Current() {
  return Engine::HasCurrent() ? Engine::Current().Get<OffscreenRenderSystem>() : nullptr;
}

bool OffscreenRenderSystem::RenderCamera(const Camera& camera) {
  if (!renderer_) return false;
  if (Engine::HasCurrent()) Engine::Current().looks().Settle();
  return renderer_->Render(camera);
}

}  // namespace hr
