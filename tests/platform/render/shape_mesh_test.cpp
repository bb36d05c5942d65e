// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ShapeMesh.h"

namespace hr {
namespace {

struct ShapeCase {
  const char* name;
  std::vector<ShapeVertex> (*make)();
  glm::vec3 box;  // what the triangles must fill, about the origin
};

std::vector<ShapeVertex> PersonCapsule() {
  return ShapeMesh::Capsule({0.6f, 1.8f, 0.6f});
}

class ShapeMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeMeshTest, TrianglesFillTheirBoxWithUnitNormalsAndUsableUvs) {
  const std::vector<ShapeVertex> vertices = GetParam().make();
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

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeMeshTest,
                         ::testing::Values(ShapeCase{"Box", &ShapeMesh::Box, {1, 1, 1}},
                                           ShapeCase{"Quad", &ShapeMesh::Quad, {1, 1, 0}},
                                           ShapeCase{"Sphere", &ShapeMesh::Sphere, {1, 1, 1}},
                                           // Round ends of radius 0.3 on a body 1.8 high.
                                           ShapeCase{
                                               "Capsule", &PersonCapsule, {0.6f, 1.8f, 0.6f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hr
