// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace hr {

class Camera;

// The first real renderer, correctness over beauty: clears to the camera's sky or background,
// draws every active mesh renderer as a flat-shaded box of its size in its material's colour
// under the main camera, then hands the frame to its overlay (the UI) with depth testing off.
// It needs a current OpenGL 3.3 core context for its whole life.
class GlRenderer final : public RenderBackend {
 public:
  // Builds the shaders and buffers in the current context; null, with the reason in `error`,
  // if the driver refuses them.
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  ~GlRenderer() override;

  // Drawn over the scene in the same frame, in screen pixels; null draws nothing more.
  void SetOverlay(std::unique_ptr<RenderBackend> overlay) { overlay_ = std::move(overlay); }
  RenderBackend* overlay() const { return overlay_.get(); }

  void RenderFrame(Engine& engine) override;

 private:
  GlRenderer() = default;
  std::string Build();
  void DrawMeshes(Engine& engine, const Camera& camera);

  unsigned program_ = 0;
  unsigned boxVao_ = 0;
  unsigned boxVbo_ = 0;
  int mvpUniform_ = -1;
  int normalMatrixUniform_ = -1;
  int colorUniform_ = -1;
  int lightUniform_ = -1;
  std::unique_ptr<RenderBackend> overlay_;
};

}  // namespace hr
