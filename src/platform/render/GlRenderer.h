// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/render/RenderBackend.h"

namespace hr {

class Camera;
class Material;

// The first real renderer, correctness over beauty: clears to the camera's sky or background,
// draws every active mesh renderer as a flat-shaded box of its size in its material's colour
// under the main camera, then hands the frame to its overlay (the UI) with depth testing off.
// It needs a current OpenGL 3.3 core context for its whole life.
//
// The boxes go to the GPU in one upload a frame, the colour riding with each box: the opaque
// ones nearest first (so that hidden surfaces fail the depth test before they are shaded) in
// one instanced draw for each way round the boxes face, without blending and with their back
// faces culled; then the translucent ones in draw order, blended. A box whose bounding sphere
// is outside the view is left out.
class GlRenderer final : public RenderBackend {
 public:
  // What the last frame drew.
  struct Stats {
    int drawCalls = 0;
    int boxes = 0;   // drawn
    int culled = 0;  // outside the view
  };

  // Builds the shaders and buffers in the current context; null, with the reason in `error`,
  // if the driver refuses them.
  static std::unique_ptr<GlRenderer> Create(std::string& error);
  ~GlRenderer() override;

  // Drawn over the scene in the same frame, in screen pixels; null draws nothing more.
  void SetOverlay(std::unique_ptr<RenderBackend> overlay) { overlay_ = std::move(overlay); }
  RenderBackend* overlay() const { return overlay_.get(); }

  void RenderFrame(Engine& engine) override;
  const Stats& lastFrame() const { return stats_; }

 private:
  // One box as the vertex shader takes it.
  struct Instance {
    glm::mat4 mvp;
    glm::mat3 normals;
    Color color;
  };
  // Boxes drawn with one call: all facing the same way round.
  struct Run {
    bool mirrored = false;
    std::size_t first = 0;  // in the instance buffer
    std::size_t count = 0;
  };
  struct Opaque {
    float depth;  // of its centre, in front of the camera
    Instance box;
  };

  GlRenderer() = default;
  std::string Build();
  void Collect(const Camera& camera);
  void Upload();
  void Draw(const std::vector<Run>& runs);

  unsigned program_ = 0;
  unsigned boxVao_ = 0;
  unsigned boxVbo_ = 0;
  unsigned boxIbo_ = 0;
  unsigned instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;  // boxes the instance buffer holds
  int lightUniform_ = -1;
  std::vector<Opaque> opaque_[2];  // facing as made, mirrored
  std::vector<Instance> translucent_;
  std::vector<bool> translucentMirrored_;
  std::vector<Instance> staging_;
  std::vector<Run> opaqueRuns_;
  std::vector<Run> translucentRuns_;
  std::vector<std::pair<const Material*, Color>> frameColors_;
  Stats stats_;
  std::unique_ptr<RenderBackend> overlay_;
};

}  // namespace hr
