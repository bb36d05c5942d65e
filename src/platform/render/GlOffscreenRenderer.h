// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GlMeshCache.h"
#include "platform/render/GlResolveTarget.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/OffscreenRenderer.h"

namespace hr {

class MeshRenderer;

// Films a camera into its render texture with OpenGL: every active mesh renderer as its shape
// (see ShapeMesh), in its material's colour times its main texture,
// lit from the camera's side; multisampled, then read back into the texture with straight alpha,
// so that a transparent background stays transparent around soft edges. It draws into its own
// framebuffer and leaves the caller's binding, viewport and blending as they were, so that it
// can run in the middle of a windowed frame. It needs the context current at its creation.
class GlOffscreenRenderer final : public OffscreenRenderer {
 public:
  static constexpr int kSamples = 4;  // per pixel, where the driver offers them
  // Raised with every change to how a picture is drawn that the shaders' text does not show
  // (blending, the read-back, the meshes' upload), so that icons made before show as stale.
  static constexpr int kVersion = 1;

  // Of what makes its pictures: the version, the shaders, the light and the samples.
  static std::uint64_t Fingerprint();

  // Builds the shader in the current context; null, with the reason in `error`, without one or
  // if the driver refuses it.
  static std::unique_ptr<GlOffscreenRenderer> Create(std::string& error);
  ~GlOffscreenRenderer() override;

  bool Render(const Camera& camera) override;

 private:
  GlOffscreenRenderer() = default;
  std::string Build();
  void Draw(const Camera& camera);
  void DrawRenderer(const MeshRenderer& renderer, const glm::mat4& viewProjection);
  void ReadBack(const Camera& camera);

  void* context_ = nullptr;  // the SDL_GLContext current at creation
  unsigned program_ = 0;
  int mvpUniform_ = -1, normalMatrixUniform_ = -1, colorUniform_ = -1, lightUniform_ = -1;
  int texturedUniform_ = -1, textureUniform_ = -1;
  GlResolveTarget target_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
};

}  // namespace hr
