// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/render/GlMeshCache.h"
#include "platform/render/GlParticlePass.h"
#include "platform/render/GlShadowMap.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/MaterialSurface.h"
#include "platform/render/OccluderFade.h"
#include "platform/render/RenderBackend.h"

namespace hr {

class Camera;
class Material;

// The scene under the main camera, then its overlay (the UI) over it. It needs a current
// OpenGL 3.3 core context for its whole life.
//
// Each frame, into whatever draw framebuffer is bound when it is called (kept, and bound again
// after the shadow pass), over the viewport of the Screen's size:
// - a depth picture from the sun of the ground round the camera's subject, for shadows (on a
//   GPU; a software rasteriser draws a soft blob under each BlobShadow instead, since the
//   shadow map's lookup at every pixel would cost it more than the rest of the frame);
// - every active mesh renderer as its shape (see ShapeMesh), shaded by its material as
//   MaterialSurface tells: lit ones in "_Color" times the main texture, smooth per pixel, by a
//   sun with shadows and a sky-and-ground ambient, fading into the fog with distance; a material
//   with "_EmissionColor" glows in that colour (times its texture) unlit, unshadowed, unfogged;
//   an alpha below 1 blends it over what lies behind; one of the cutout shader leaves out its
//   texture's clear texels;
// - the sky, a vertical gradient from the skybox's colour at the horizon to a deeper one
//   overhead, only where nothing was drawn (a camera clearing to a solid colour gets that);
// - the translucent shapes farthest first, then the particles of the live emitters (and the
//   blob shadows);
// - the overlay, in screen pixels, with depth testing off and blending on.
//
// Opaque shapes go to the GPU in one instance upload a frame, one instanced draw for each mesh,
// texture, way round and kind of light, nearest first within it. A shape whose bounding sphere
// is outside the view is left out (it may still cast a shadow into it). A shape that stands
// between the camera and what the camera keeps in sight fades to see-through (OccluderFade).
// A software rasteriser is handed the frame in parts as it is drawn (see HandOnDrawn), so that
// its threads fill while this one still feeds it.
class GlRenderer final : public RenderBackend {
 public:
  // Shadow map texels a side: llvmpipe fills and samples it in software, so it stays modest.
  static constexpr int kShadowMapSize = 512;
  // On a software rasteriser, opaque shapes drawn before their share is handed on to it.
  static constexpr std::size_t kShapesPerFlush = 64;

  // What the last frame drew.
  struct Stats {
    int drawCalls = 0;
    int drawn = 0;          // shapes
    int culled = 0;         // shapes outside the view
    int faded = 0;          // shapes drawn see-through to keep the subject in sight
    int shadowCasters = 0;  // shapes drawn into the shadow map
    int particles = 0;      // and blob shadows
  };

  // How the runners' and the scene's shadows are drawn.
  enum class Shadows { ForDriver, Map, Blobs };

  // Builds the shaders and buffers in the current context; null, with the reason in `error`,
  // if the driver refuses them. ForDriver: the shadow map on a GPU, blobs on a software
  // rasteriser.
  static std::unique_ptr<GlRenderer> Create(std::string& error,
                                            Shadows shadows = Shadows::ForDriver);
  ~GlRenderer() override;

  // Drawn over the scene in the same frame, in screen pixels; null draws nothing more.
  void SetOverlay(std::unique_ptr<RenderBackend> overlay) { overlay_ = std::move(overlay); }
  RenderBackend* overlay() const { return overlay_.get(); }

  void RenderFrame(Engine& engine) override;
  const Stats& lastFrame() const { return stats_; }
  std::size_t cachedTextures() const { return textures_.size(); }

 private:
  // One shape as the vertex shader takes it.
  struct Instance {
    glm::mat4 model;
    glm::mat3 normals;
    Color color;
    glm::vec4 look;  // x: 1 for unlit, y: highlight strength
  };
  // What shapes drawn in one call share.
  struct BatchKey {
    const GlMeshCache::Mesh* mesh = nullptr;
    unsigned texture = 0;
    bool mirrored = false;
    bool unlit = false;
    bool smooth = false;  // a round shape, its light interpolated
    bool cutout = false;  // its texture's clear texels left out
    bool operator==(const BatchKey&) const = default;
  };
  struct Item {
    BatchKey key;
    float depth;  // in front of the camera
    Instance instance;
  };
  struct SkyVertex {
    glm::vec2 position;  // in the picture, -1 to 1
    glm::vec3 color;
  };
  struct Batch {
    BatchKey key;
    std::size_t first = 0;  // in the instance buffer
    std::size_t count = 0;
  };

  GlRenderer() = default;
  std::string Build();
  std::string LinkMeshProgram(std::size_t variant);
  void LinkProgramsOf(const std::vector<Batch>& batches);
  // showsSky: the camera clears to the sky (see SkyColorOf).
  void Collect(const Camera& camera, const glm::mat4& viewProjection, glm::vec3 eye, bool showsSky);
  void Upload();
  void DrawShadows();
  void DrawBatches(const std::vector<Batch>& batches, bool litSide);
  void DrawSky(const Camera& camera, const glm::mat4& viewProjection, glm::vec3 eye);
  static std::size_t VariantOf(const BatchKey& key);
  void HandOnDrawn();

  // A mesh program: with or without a texture, for flat-faced or round shapes, cut out or not.
  struct MeshProgram {
    unsigned id = 0;
    int viewProjection = -1, eye = -1, forward = -1, towardsSun = -1, sun = -1, skyAmbient = -1,
        groundAmbient = -1, fogColor = -1, fogRange = -1, texture = -1, shadow = -1,
        shadowViewProjection = -1;
    bool tried = false;  // linked, or refused by the driver
  };

  std::array<MeshProgram, 8> programs_;  // by variant: textured 1, smooth 2, cutout 4
  unsigned depthProgram_ = 0;
  unsigned skyProgram_ = 0;
  unsigned skyVao_ = 0;
  unsigned skyVbo_ = 0;
  unsigned instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;  // shapes the instance buffer holds
  int depthViewProjection_ = -1;
  bool shadows_ = false;       // a shadow map, rather than blobs
  bool handsOnEarly_ = false;  // flushes during the frame: for a software rasteriser
  std::size_t shapesSinceFlush_ = 0;
  GlShadowMap shadowMap_;
  GlParticlePass particles_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  std::vector<Item> opaque_;
  std::vector<Item> castersOnly_;  // out of view, casting into it
  std::vector<Item> blended_;
  std::vector<Instance> staging_;
  std::vector<Batch> opaqueBatches_;
  std::vector<Batch> casterBatches_;
  std::vector<Batch> blendedBatches_;
  std::vector<std::pair<const Material*, MaterialSurface>> frameSurfaces_;
  std::vector<glm::vec3> sightTargets_;
  std::vector<OccluderFade::Silhouette> silhouettes_;
  double fadedAt_ = -1.0;  // unscaled time the fades last moved on to; negative: never
  Stats stats_;
  std::unique_ptr<RenderBackend> overlay_;
};

}  // namespace hr
