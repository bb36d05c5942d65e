// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace hr {

struct ShapeVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};  // v grows downwards, as a texture's rows do
};

// Triangle lists of the simple shapes a mesh renderer draws, for renderers that draw them as
// they are rather than as boxes. Box, quad and sphere fill the unit box about the origin and are
// scaled by the renderer's size; a capsule comes in its real size, so that its ends stay round.
class ShapeMesh final {
 public:
  static constexpr int kSegments = 24;  // around the vertical axis
  static constexpr int kRings = 12;     // from pole to pole (a capsule: per round end)

  ShapeMesh() = delete;

  static std::vector<ShapeVertex> Box();
  // In the xy plane, facing -z.
  static std::vector<ShapeVertex> Quad();
  static std::vector<ShapeVertex> Sphere();
  // Round ends of radius min(x, z) / 2 on an upright cylinder, `size` high in all.
  static std::vector<ShapeVertex> Capsule(glm::vec3 size);
};

}  // namespace hr
