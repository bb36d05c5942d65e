// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/MeshShape.h"

namespace hr {

struct ShapeVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};  // v grows downwards, as a texture's rows do
};

// Triangle lists of the simple shapes a mesh renderer draws, wound counter-clockwise seen from
// outside. Every shape but the capsule fills the unit box about the origin and is scaled by the
// renderer's size; a capsule comes in its real size, so that its ends stay round. Round shapes
// carry smooth normals; the flat faces (box sides, cylinder caps) carry their face's normal.
class ShapeMesh final {
 public:
  // Low-poly: the round shapes are the figures' limbs, heads and the coins, a few dozen pixels
  // on the screen, and a software rasteriser pays for every triangle on the one thread that
  // feeds it (16 by 8 cost a frame about 0.5 ms more, for facets nobody sees at that size).
  static constexpr int kSegments = 8;  // around the vertical axis
  static constexpr int kRings = 4;     // from pole to pole (a capsule: both round ends)

  ShapeMesh() = delete;

  static std::vector<ShapeVertex> Box();
  // In the xy plane, facing -z.
  static std::vector<ShapeVertex> Quad();
  static std::vector<ShapeVertex> Sphere();
  // Round ends of radius min(x, z) / 2 on an upright cylinder, `size` high in all.
  static std::vector<ShapeVertex> Capsule(glm::vec3 size);
  // Upright, with flat caps.
  static std::vector<ShapeVertex> Cylinder();
  // A cylinder lying along z, bevelled at its rim, so that a spinning coin catches the light.
  static std::vector<ShapeVertex> CoinDisc();
  // The shape's mesh for a renderer of that shape and size.
  static std::vector<ShapeVertex> For(MeshShape shape, glm::vec3 size);
  // Whether the mesh is made for its size (and so must be made again for another size) rather
  // than scaled from the unit box.
  static bool MadeToSize(MeshShape shape) { return shape == MeshShape::Capsule; }
};

}  // namespace hr
