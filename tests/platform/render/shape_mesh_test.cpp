// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/render/ShapeMesh.h"

namespace hr {
namespace {

struct ShapeCase {
  const char* name;
  MeshShape shape;
  glm::vec3 size;  // the renderer's
  glm::vec3 box;   // what the triangles must fill, about the origin
  bool closed;
};

class ShapeMeshTest : public ::testing::TestWithParam<ShapeCase> {
 protected:
  std::vector<ShapeVertex> Mesh() const {
    return ShapeMesh::For(GetParam().shape, GetParam().size);
  }
};

TEST_P(ShapeMeshTest, TrianglesFillTheirBoxWithUnitNormalsAndUsableUvs) {
  const std::vector<ShapeVertex> vertices = Mesh();
  ASSERT_FALSE(vertices.empty());
  EXPECT_EQ(vertices.size() % 3, 0u);
  glm::vec3 low(1e9f);
  glm::vec3 high(-1e9f);
  for (const ShapeVertex& v : vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f);
  }
  const glm::vec3 half = GetParam().box / 2.0f;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(high[axis], half[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(low[axis], -half[axis], 1e-4f) << "axis " << axis;
  }
}

// Back faces are culled, so a triangle wound the wrong way is a hole, and a normal that points
// in lights the shape from behind. Every shape is convex about its centre.
TEST_P(ShapeMeshTest, EveryTriangleFacesOutwardsAsItsNormalsDo) {
  const std::vector<ShapeVertex> vertices = Mesh();
  for (std::size_t t = 0; t + 2 < vertices.size(); t += 3) {
    const glm::vec3 a = vertices[t].position, b = vertices[t + 1].position,
                    c = vertices[t + 2].position;
    const glm::vec3 facing = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(facing), 1e-9f) << "triangle " << t / 3 << " has no area";
    for (std::size_t k = t; k < t + 3; ++k)
      EXPECT_GT(glm::dot(vertices[k].normal, glm::normalize(facing)), 0.0f)
          << "vertex " << k << " has a normal against its triangle";
    if (!GetParam().closed) continue;  // a flat shape has no inside
    EXPECT_GT(glm::dot(facing, a + b + c), 0.0f) << "triangle " << t / 3 << " faces in";
    for (std::size_t k = t; k < t + 3; ++k)
      EXPECT_GT(glm::dot(vertices[k].normal, vertices[k].position), 0.0f)
          << "vertex " << k << " has a normal pointing in";
  }
}

// Closed: every edge is shared by exactly one other triangle that runs it the other way, so
// no crack lets the sky through at a seam, a pole or a rim.
TEST_P(ShapeMeshTest, ClosedShapesHaveNoOpenEdge) {
  if (!GetParam().closed) GTEST_SKIP() << "an open shape";
  const std::vector<ShapeVertex> vertices = Mesh();
  const auto key = [](glm::vec3 p) {
    return std::array<long, 3>{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f),
                               std::lround(p.z * 1e4f)};
  };
  std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> edges;
  for (std::size_t t = 0; t + 2 < vertices.size(); t += 3)
    for (int e = 0; e < 3; ++e)
      ++edges[{key(vertices[t + e].position), key(vertices[t + (e + 1) % 3].position)}];
  int open = 0;
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (count != 1 || back == edges.end() || back->second != 1) ++open;
  }
  EXPECT_EQ(open, 0) << "of " << edges.size() << " edges";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeMeshTest,
    ::testing::Values(
        ShapeCase{"Box", MeshShape::Box, {2, 3, 4}, {1, 1, 1}, true},
        ShapeCase{"Quad", MeshShape::Quad, {2, 3, 4}, {1, 1, 0}, false},
        ShapeCase{"Sphere", MeshShape::Sphere, {2, 3, 4}, {1, 1, 1}, true},
        // Round ends of radius 0.3 on a body 1.8 high, made to its size.
        ShapeCase{"Capsule", MeshShape::Capsule, {0.6f, 1.8f, 0.6f}, {0.6f, 1.8f, 0.6f}, true},
        ShapeCase{"Cylinder", MeshShape::Cylinder, {2, 3, 4}, {1, 1, 1}, true},
        ShapeCase{"CoinDisc", MeshShape::CoinDisc, {2, 3, 4}, {1, 1, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CoinDiscTest, ItsFacesLookAlongZ) {
  int front = 0, back = 0;
  for (const ShapeVertex& v : ShapeMesh::CoinDisc()) {
    if (v.normal.z > 0.99f) ++front;
    if (v.normal.z < -0.99f) ++back;
    EXPECT_LE(glm::length(glm::vec2(v.position)), 0.5f + 1e-4f) << "round, half a unit across";
  }
  EXPECT_GT(front, 0);
  EXPECT_EQ(front, back);
}

}  // namespace
}  // namespace hr
