// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/render/MeshShape.h"

namespace hr {

class MeshRenderer;

// The mesh renderers of the scene in draw order (the order they were made in), kept as they
// wake and leave instead of gathered from the whole scene each frame. Beside each renderer
// the backend keeps what it made of the renderer's pose when it last drew it.
class DrawList final {
 public:
  static constexpr std::size_t kSpareHoles = 16;  // left in place before a squeeze

  // What a backend made of a renderer's pose, good while the transform's world version and the
  // renderer's shape and size stay as they were.
  struct Pose {
    bool known = false;
    std::uint32_t worldVersion = 0;
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{0.0f};
    glm::mat4 model{1.0f};    // the unit box to world
    glm::mat4 mesh{1.0f};     // the shape's mesh to world (the model, unless made to size)
    glm::mat3 normals{1.0f};  // turns the mesh's normals into world space
    glm::vec3 centre{0.0f};   // of a sphere around the box, in world space
    float radius = 0.0f;
    bool mirrored = false;  // the model turns the box inside out
  };
  struct Entry {
    Ref<MeshRenderer> renderer;  // empty once it left; squeezed out later
    std::uint64_t order = 0;     // its creation order
    Pose pose;
    float opacity = 1.0f;  // below 1 while it fades out of the camera's way
  };

  // The list of the running game (renderers reach it from their attach hooks).
  static DrawList& Scene();

  void Add(MeshRenderer& renderer);
  void Remove(const MeshRenderer& renderer);
  // In draw order; entries of renderers that left read empty.
  std::vector<Entry>& entries();
  std::size_t size() const { return live_; }

 private:
  bool HoleHeavy() const;
  void Squeeze();

  std::vector<Entry> entries_;
  std::size_t live_ = 0;
  bool outOfOrder_ = false;
};

}  // namespace hr
