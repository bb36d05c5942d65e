// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

// A 2D shape for the art generator: a signed distance (negative inside) in drawing units, y
// down, and the box that holds it, so that painting visits only the pixels it may cover.
class Shape final {
 public:
  using Distance = std::function<float(glm::vec2)>;

  Shape(Distance distance, glm::vec2 min, glm::vec2 max);

  float DistanceAt(glm::vec2 point) const { return distance_(point); }
  glm::vec2 min() const { return min_; }
  glm::vec2 max() const { return max_; }

  // --- Primitives ---
  static Shape Circle(glm::vec2 center, float radius);
  static Shape Box(glm::vec2 center, glm::vec2 halfSize, float cornerRadius = 0.0f);
  // A line from a to b with round ends, `halfWidth` to each side.
  static Shape Capsule(glm::vec2 a, glm::vec2 b, float halfWidth);
  // A closed polygon, corners in either winding.
  static Shape Polygon(std::vector<glm::vec2> corners);
  // A band of `halfWidth` around a circle's arc that opens towards `facingDegrees` (0 is +x,
  // 90 is down), `halfAngleDegrees` to each side, with round ends.
  static Shape Arc(glm::vec2 center, float radius, float facingDegrees, float halfAngleDegrees,
                   float halfWidth);
  static Shape Ellipse(glm::vec2 center, glm::vec2 radii);

  // --- Combinations ---
  Shape Union(const Shape& other) const;
  Shape Minus(const Shape& other) const;
  Shape Intersect(const Shape& other) const;
  // Grown by `amount` units all round (shrunk for a negative amount).
  Shape Inflated(float amount) const;
  // A ring of `halfWidth` along the outline.
  Shape Outline(float halfWidth) const;
  Shape Moved(glm::vec2 offset) const;
  Shape Rotated(glm::vec2 pivot, float degrees) const;

 private:
  Distance distance_;
  glm::vec2 min_;
  glm::vec2 max_;
};
