// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <map>
#include <tuple>

#include <glm/glm.hpp>

#include "platform/render/MeshShape.h"

namespace hr {

// The shapes' meshes on the GPU, made on first use: a vertex array of positions (attribute 0),
// normals (1) and texture coordinates (2) per shape, and per size for the shapes made to size,
// indexed (16-bit triangle list), so that a corner that triangles share is shaded once.
// It belongs to the context current at its creation and frees nothing once that is gone.
class GlMeshCache final {
 public:
  // Sizes of made-to-size shapes kept before the oldest sizes are let go (see Trim).
  static constexpr std::size_t kMostSizes = 64;

  struct Mesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    int count = 0;  // indices, drawn as a triangle list of GL_UNSIGNED_SHORT
  };

  GlMeshCache();
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Good until the next Trim.
  const Mesh& Get(MeshShape shape, glm::vec3 size);
  // Lets the made-to-size meshes go once there are too many; between frames, never while a
  // frame holds meshes it got.
  void Trim();
  std::size_t size() const { return meshes_.size(); }

 private:
  using Key = std::tuple<int, float, float, float>;

  void* context_ = nullptr;  // the SDL_GLContext current at creation
  std::map<Key, Mesh> meshes_;
  std::size_t madeToSize_ = 0;
};

}  // namespace hr
