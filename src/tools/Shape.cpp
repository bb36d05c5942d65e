// SPDX-License-Identifier: MIT
#include "tools/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Builds 2D shapes as closures that return a signed distance, each paired with an axis-aligned box
// around the region where that distance is negative. Primitives compute the distance from captured
// geometry. Combinations capture copies of their operands' closures, so a result stays valid after
// its operands are gone, and one query runs down the whole chain. Each step must derive its box
// along with its distance, since a painter that visits only the box would cut off whatever lies
// outside it.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// A positive angle turns +x towards +y, which looks clockwise with y down.
glm::vec2 Turn(glm::vec2 v, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  // The position of p's projection along the segment, 0 at a and 1 at b; clamping it gives the
  // round ends. From (0,0) to (10,0), the point (13,4) gives 1.3, clamped to 1, so the distance is
  // 5. A zero-length segment would divide by zero, so it counts as the point a.
  const float along = glm::dot(ab, ab) > 0.0f ? glm::dot(p - a, ab) / glm::dot(ab, ab) : 0.0f;
  return glm::length(p - (a + ab * std::clamp(along, 0.0f, 1.0f)));
}

}  // namespace

Shape::Shape(Distance distance, glm::vec2 min, glm::vec2 max)
    : distance_(std::move(distance)), min_(min), max_(max) {}

Shape Shape::Circle(glm::vec2 center, float radius) {
  return {[=](glm::vec2 p) { return glm::length(p - center) - radius; }, center - radius,
          center + radius};
}

Shape Shape::Box(glm::vec2 center, glm::vec2 halfSize, float cornerRadius) {
  // A radius beyond the shorter half side would leave no straight core to round.
  const float r = std::min({cornerRadius, halfSize.x, halfSize.y});
  return {[=](glm::vec2 p) {
            // With half size (18,17) and r 9, a point 20 right of the centre gives q = (11,-8) and
            // distance 11 - 9 = 2. At the centre q = (-9,-8), so the second term yields -8 - 9 =
            // -17.
            const glm::vec2 q = glm::abs(p - center) - halfSize + r;
            return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
          },
          center - halfSize, center + halfSize};
}

Shape Shape::Capsule(glm::vec2 a, glm::vec2 b, float halfWidth) {
  return {[=](glm::vec2 p) { return SegmentDistance(p, a, b) - halfWidth; },
          glm::min(a, b) - halfWidth, glm::max(a, b) + halfWidth};
}

Shape Shape::Polygon(std::vector<glm::vec2> corners) {
  glm::vec2 lo = corners.empty() ? glm::vec2(0.0f) : corners.front();
  glm::vec2 hi = lo;
  for (glm::vec2 c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {[corners = std::move(corners)](glm::vec2 p) {
            float nearest = INFINITY;
            bool inside = false;
            // j starts at the last corner, so the first edge closes the polygon. Without corners
            // the loop never runs and the distance stays infinite.
            for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
              const glm::vec2 a = corners[j];
              const glm::vec2 b = corners[i];
              nearest = std::min(nearest, SegmentDistance(p, a, b));
              // Even-odd crossing of a ray towards +x.
              if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                inside = !inside;
            }
            return inside ? -nearest : nearest;
          },
          lo, hi};
}

Shape Shape::Arc(glm::vec2 center, float radius, float facingDegrees, float halfAngleDegrees,
                 float halfWidth) {
  const float facing = facingDegrees * kDegrees;
  const float half = halfAngleDegrees * kDegrees;
  const glm::vec2 endA = center + Turn({radius, 0.0f}, facing - half);
  const glm::vec2 endB = center + Turn({radius, 0.0f}, facing + half);
  return {[=](glm::vec2 p) {
            // Turning the arc's middle onto +x lets one symmetric angle test serve any facing,
            // clear of the jump in atan2 at 180 degrees.
            const glm::vec2 local = Turn(p - center, -facing);
            if (std::fabs(std::atan2(local.y, local.x)) <= half)
              return std::fabs(glm::length(local) - radius) - halfWidth;
            return std::min(glm::length(p - endA), glm::length(p - endB)) - halfWidth;
          },
          center - (radius + halfWidth), center + (radius + halfWidth)};
}

Shape Shape::Ellipse(glm::vec2 center, glm::vec2 radii) {
  // A first-order estimate, exact on the axes and close elsewhere: enough for soft edges.
  return {[=](glm::vec2 p) {
            const glm::vec2 q = p - center;
            const float k0 = glm::length(q / radii);
            const float k1 = glm::length(q / (radii * radii));
            // k1 is zero only at the centre, where the nearest edge is the smaller radius away.
            // For radii (25,4), a point 30 along x gives 1.2 * 0.2 / 0.048 = 5.
            return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(radii.x, radii.y);
          },
          center - radii, center + radii};
}

Shape Shape::Union(const Shape& other) const {
  return {[a = distance_, b = other.distance_](glm::vec2 p) { return std::min(a(p), b(p)); },
          glm::min(min_, other.min_), glm::max(max_, other.max_)};
}

Shape Shape::Minus(const Shape& other) const {
  // Cutting away never extends a shape, so its own box still holds it.
  return {[a = distance_, b = other.distance_](glm::vec2 p) { return std::max(a(p), -b(p)); }, min_,
          max_};
}

Shape Shape::Intersect(const Shape& other) const {
  return {[a = distance_, b = other.distance_](glm::vec2 p) { return std::max(a(p), b(p)); },
          glm::max(min_, other.min_), glm::min(max_, other.max_)};
}

Shape Shape::Inflated(float amount) const {
  return {[a = distance_, amount](glm::vec2 p) { return a(p) - amount; },
          min_ - std::max(amount, 0.0f), max_ + std::max(amount, 0.0f)};
}

Shape Shape::Outline(float halfWidth) const {
  return {[a = distance_, halfWidth](glm::vec2 p) { return std::fabs(a(p)) - halfWidth; },
          min_ - halfWidth, max_ + halfWidth};
}

Shape Shape::Moved(glm::vec2 offset) const {
  // The query point moves back by the offset, which shifts the shape forwards.
  return {[a = distance_, offset](glm::vec2 p) { return a(p - offset); }, min_ + offset,
          max_ + offset};
}

Shape Shape::Rotated(glm::vec2 pivot, float degrees) const {
  const float radians = degrees * kDegrees;
  // The turned box's corners bound the turned shape.
  glm::vec2 lo(INFINITY);
  glm::vec2 hi(-INFINITY);
  for (glm::vec2 corner : {min_, max_, glm::vec2(min_.x, max_.y), glm::vec2(max_.x, min_.y)}) {
    const glm::vec2 turned = pivot + Turn(corner - pivot, radians);
    lo = glm::min(lo, turned);
    hi = glm::max(hi, turned);
  }
  return {
      [a = distance_, pivot, radians](glm::vec2 p) { return a(pivot + Turn(p - pivot, -radians)); },
      lo, hi};
}
