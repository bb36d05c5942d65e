// SPDX-License-Identifier: MIT
#include "platform/render/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace hr {
namespace {

// Two triangles of the grid cell (i, j) of a (columns + 1) x (rows + 1) lattice.
void AddGrid(const std::vector<ShapeVertex>& lattice, int columns, int rows,
             std::vector<ShapeVertex>& out) {
  const auto at = [&](int i, int j) {
    return lattice[static_cast<std::size_t>(j * (columns + 1) + i)];
  };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i)
      out.insert(out.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1),
                             at(i, j + 1)});
}

// A surface of revolution about +y: `profile` gives (radius, height, normal angle) from the top
// (row 0) down.
struct ProfilePoint {
  float radius;
  float height;
  float normalElevation;  // radians above the horizontal
};

std::vector<ShapeVertex> Revolve(const std::vector<ProfilePoint>& profile, float totalHeight) {
  const int columns = ShapeMesh::kSegments;
  const int rows = static_cast<int>(profile.size()) - 1;
  std::vector<ShapeVertex> lattice;
  for (int j = 0; j <= rows; ++j) {
    const ProfilePoint& p = profile[static_cast<std::size_t>(j)];
    for (int i = 0; i <= columns; ++i) {
      const float angle = glm::two_pi<float>() * static_cast<float>(i) / columns;
      const glm::vec3 around{std::sin(angle), 0.0f, std::cos(angle)};
      ShapeVertex v;
      v.position = around * p.radius + glm::vec3(0.0f, p.height, 0.0f);
      v.normal =
          around * std::cos(p.normalElevation) + glm::vec3(0.0f, std::sin(p.normalElevation), 0.0f);
      v.uv = {static_cast<float>(i) / columns, 0.5f - p.height / totalHeight};
      lattice.push_back(v);
    }
  }
  std::vector<ShapeVertex> out;
  AddGrid(lattice, columns, rows, out);
  return out;
}

// A quarter circle of `rings` steps from the pole (elevation 90°) to the equator, on a
// sphere of `radius` whose centre is `centre` high.
void AddCap(float radius, float centre, bool top, int rings, std::vector<ProfilePoint>& out) {
  for (int r = 0; r <= rings; ++r) {
    const float step = static_cast<float>(top ? r : rings - r) / rings;
    const float elevation = glm::half_pi<float>() * (1.0f - step) * (top ? 1.0f : -1.0f);
    out.push_back({radius * std::cos(elevation), centre + radius * std::sin(elevation), elevation});
  }
}

}  // namespace

std::vector<ShapeVertex> ShapeMesh::Box() {
  struct Face {
    glm::vec3 normal, u, v;
  };
  constexpr std::array<Face, 6> kFaces{{
      {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
  }};
  constexpr std::array<glm::vec2, 6> kCorners{
      {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
  std::vector<ShapeVertex> out;
  for (const Face& face : kFaces)
    for (const glm::vec2 c : kCorners)
      out.push_back({0.5f * (face.normal + c.x * face.u + c.y * face.v), face.normal,
                     0.5f * (c + glm::vec2(1.0f))});
  return out;
}

std::vector<ShapeVertex> ShapeMesh::Quad() {
  constexpr glm::vec3 kNormal{0.0f, 0.0f, -1.0f};
  constexpr std::array<glm::vec2, 6> kCorners{
      {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
  std::vector<ShapeVertex> out;
  for (const glm::vec2 c : kCorners)
    out.push_back({glm::vec3(0.5f * c, 0.0f), kNormal, {0.5f * (c.x + 1.0f), 0.5f * (1.0f - c.y)}});
  return out;
}

std::vector<ShapeVertex> ShapeMesh::Sphere() {
  std::vector<ProfilePoint> profile;
  AddCap(0.5f, 0.0f, true, kRings / 2, profile);
  profile.pop_back();  // the equator is the first point of the lower half
  AddCap(0.5f, 0.0f, false, kRings / 2, profile);
  return Revolve(profile, 1.0f);
}

std::vector<ShapeVertex> ShapeMesh::Capsule(glm::vec3 size) {
  const float height = std::max(size.y, 0.0f);
  const float radius = std::min({size.x, size.z, height}) / 2.0f;
  const float shaft = height / 2.0f - radius;  // height of each end's centre
  std::vector<ProfilePoint> profile;
  AddCap(radius, shaft, true, kRings, profile);
  AddCap(radius, -shaft, false, kRings, profile);
  return Revolve(profile, height > 0.0f ? height : 1.0f);
}

}  // namespace hr
