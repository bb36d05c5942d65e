// SPDX-License-Identifier: MIT
#include "platform/render/ShapeMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace hr {
namespace {

constexpr float kCoinRimInset = 0.12f;  // of the unit disc's radius: the bevel's width
constexpr float kCoinRimDepth = 0.3f;   // of the unit thickness, on each face

// Two triangles of the grid cell (i, j) of a (columns + 1) x (rows + 1) lattice, counter-
// clockwise seen from outside when row j + 1 lies below row j and column i + 1 is further round
// (anticlockwise seen from above). Triangles that a pole squeezes to a line are left out.
void AddGrid(const std::vector<ShapeVertex>& lattice, int columns, int rows,
             std::vector<ShapeVertex>& out) {
  const auto at = [&](int i, int j) {
    return lattice[static_cast<std::size_t>(j * (columns + 1) + i)];
  };
  const auto add = [&out](const ShapeVertex& a, const ShapeVertex& b, const ShapeVertex& c) {
    if (a.position == b.position || b.position == c.position || a.position == c.position) return;
    out.insert(out.end(), {a, b, c});
  };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      add(at(i, j), at(i + 1, j + 1), at(i + 1, j));
      add(at(i, j), at(i, j + 1), at(i + 1, j + 1));
    }
}

// A surface of revolution about +y: `profile` gives (radius, height, normal angle) from the top
// (row 0) down.
struct ProfilePoint {
  float radius;
  float height;
  float normalElevation;  // radians above the horizontal
};

void Revolve(const std::vector<ProfilePoint>& profile, float totalHeight,
             std::vector<ShapeVertex>& out) {
  const int columns = ShapeMesh::kSegments;
  const int rows = static_cast<int>(profile.size()) - 1;
  std::vector<ShapeVertex> lattice;
  for (int j = 0; j <= rows; ++j) {
    const ProfilePoint& p = profile[static_cast<std::size_t>(j)];
    for (int i = 0; i <= columns; ++i) {
      // The last column closes the ring on the first exactly, so that no crack shows.
      const float angle =
          i == columns ? 0.0f : glm::two_pi<float>() * static_cast<float>(i) / columns;
      const glm::vec3 around{std::sin(angle), 0.0f, std::cos(angle)};
      ShapeVertex v;
      v.position = around * p.radius + glm::vec3(0.0f, p.height, 0.0f);
      v.normal =
          around * std::cos(p.normalElevation) + glm::vec3(0.0f, std::sin(p.normalElevation), 0.0f);
      v.uv = {static_cast<float>(i) / columns, 0.5f - p.height / totalHeight};
      lattice.push_back(v);
    }
  }
  AddGrid(lattice, columns, rows, out);
}

// A quarter circle of `rings` steps from the pole (elevation 90°) to the equator, on a
// sphere of `radius` whose centre is `centre` high.
void AddCap(float radius, float centre, bool top, int rings, std::vector<ProfilePoint>& out) {
  for (int r = 0; r <= rings; ++r) {
    const float step = static_cast<float>(top ? r : rings - r) / rings;
    const float elevation = glm::half_pi<float>() * (1.0f - step) * (top ? 1.0f : -1.0f);
    // The pole exactly on the axis, so that its ring closes to one point.
    const float ring = step == 0.0f ? 0.0f : radius * std::cos(elevation);
    out.push_back({ring, centre + radius * std::sin(elevation), elevation});
  }
}

// The normal's elevation of a profile edge running down from `from` to `to` (radius, height),
// facing away from the axis.
float EdgeElevation(glm::vec2 from, glm::vec2 to) {
  const glm::vec2 along = to - from;
  return std::atan2(along.x, -along.y);
}

// Flat ends and a side, each revolved apart so that their edges stay sharp; `rim` bevels the
// side's ends by (inset of the radius, depth of the height).
std::vector<ShapeVertex> Drum(glm::vec2 rim) {
  constexpr float kHalf = 0.5f;
  constexpr float kUp = glm::half_pi<float>();
  const float face = kHalf - rim.x;  // radius of each flat face
  const float shoulder = kHalf - rim.y;
  std::vector<ShapeVertex> out;
  Revolve({{0.0f, kHalf, kUp}, {face, kHalf, kUp}}, 1.0f, out);
  if (rim.x > 0.0f) {
    const float bevel = EdgeElevation({face, kHalf}, {kHalf, shoulder});
    Revolve({{face, kHalf, bevel}, {kHalf, shoulder, bevel}}, 1.0f, out);
  }
  Revolve({{kHalf, shoulder, 0.0f}, {kHalf, -shoulder, 0.0f}}, 1.0f, out);
  if (rim.x > 0.0f) {
    const float bevel = EdgeElevation({kHalf, -shoulder}, {face, -kHalf});
    Revolve({{kHalf, -shoulder, bevel}, {face, -kHalf, bevel}}, 1.0f, out);
  }
  Revolve({{face, -kHalf, -kUp}, {0.0f, -kHalf, -kUp}}, 1.0f, out);
  return out;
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
  // u across, v down the face as seen from outside, so these run counter-clockwise.
  constexpr std::array<glm::vec2, 6> kCorners{
      {{-1, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};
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
      {{-1, -1}, {1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};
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
  std::vector<ShapeVertex> out;
  Revolve(profile, 1.0f, out);
  return out;
}

std::vector<ShapeVertex> ShapeMesh::Capsule(glm::vec3 size) {
  const float height = std::max(size.y, 0.0f);
  const float radius = std::min({size.x, size.z, height}) / 2.0f;
  const float shaft = height / 2.0f - radius;  // height of each end's centre
  std::vector<ProfilePoint> profile;
  AddCap(radius, shaft, true, kRings / 2, profile);
  AddCap(radius, -shaft, false, kRings / 2, profile);
  std::vector<ShapeVertex> out;
  Revolve(profile, height > 0.0f ? height : 1.0f, out);
  return out;
}

std::vector<ShapeVertex> ShapeMesh::Cylinder() {
  return Drum({0.0f, 0.0f});
}

std::vector<ShapeVertex> ShapeMesh::CoinDisc() {
  std::vector<ShapeVertex> out = Drum({kCoinRimInset, kCoinRimDepth});
  // Laid down onto z: a quarter turn about x, (x, y, z) -> (x, -z, y), keeps the winding.
  const auto turn = [](glm::vec3 p) { return glm::vec3(p.x, -p.z, p.y); };
  for (ShapeVertex& v : out) {
    v.position = turn(v.position);
    v.normal = turn(v.normal);
  }
  return out;
}

std::vector<ShapeVertex> ShapeMesh::For(MeshShape shape, glm::vec3 size) {
  switch (shape) {
    case MeshShape::Quad:
      return Quad();
    case MeshShape::Sphere:
      return Sphere();
    case MeshShape::Capsule:
      return Capsule(size);
    case MeshShape::Cylinder:
      return Cylinder();
    case MeshShape::CoinDisc:
      return CoinDisc();
    case MeshShape::Box:
      break;
  }
  return Box();
}

}  // namespace hr
