// SPDX-License-Identifier: MIT
#include "platform/render/OccluderFade.h"

#include <algorithm>
#include <cmath>

namespace hr {
namespace {

// Decides which boxes stand in the way of a subject and how their opacity follows. Hides tests in
// the world, with sight lines and closeness to the eye; Covers tests in the picture, against
// bounds that SilhouetteOf made with the same view. Step turns the answer into a gradual change.
// Nothing is stored here, so the caller keeps each opacity between calls.
constexpr float kFlatDeterminant = 1e-9f;

// Whether the segment from a to b (in the box's own frame) meets the unit box about the origin.
bool SegmentMeetsUnitBox(glm::vec3 a, glm::vec3 b) {
  // Clips the segment against the three pairs of faces, keeping the stretch from enter to leave
  // that is inside all of them so far. With x running from -2 to 2, the x faces leave 0.375 to
  // 0.625.
  const glm::vec3 along = b - a;
  float enter = 0.0f;
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this pair of faces, where the division below would blow up: the segment is
    // between them all along or not at all.
    if (std::fabs(along[axis]) < 1e-12f) {
      if (std::fabs(a[axis]) > 0.5f) return false;
      continue;
    }
    float t0 = (-0.5f - a[axis]) / along[axis];
    float t1 = (0.5f - a[axis]) / along[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Distance from a point to the segment a-b, in world units.
float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 along = b - a;
  const float lengthSquared = glm::dot(along, along);
  // Clamping keeps the nearest point between the ends; a segment of no length counts as its start
  // point.
  const float t =
      lengthSquared > 0.0f ? std::clamp(glm::dot(p - a, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + t * along));
}

}  // namespace

bool OccluderFade::Hides(const glm::mat4& model, glm::vec3 centre, float radius, glm::vec3 eye,
                         std::span<const glm::vec3> targets) {
  const glm::mat3 linear(model);
  // A flattened matrix has no usable inverse for the box test below.
  if (std::fabs(glm::determinant(linear)) < kFlatDeterminant) return false;
  // Most shapes are nowhere near: their bounding sphere misses every line and the eye.
  const bool nearEye = glm::length(centre - eye) <= radius + kNearEye;
  std::size_t candidates = 0;
  glm::vec3 ends[16];
  for (const glm::vec3& target : targets) {
    const glm::vec3 toTarget = target - eye;
    const float distance = glm::length(toTarget);
    // A subject this close has no line left to test, and a distance of zero never reaches the
    // division.
    if (distance <= kShortOfSubject) continue;
    // For a target 10 m away the factor is 0.92, so the line ends at 9.2 m.
    const glm::vec3 end = eye + toTarget * ((distance - kShortOfSubject) / distance);
    if (DistanceToSegment(centre, eye, end) > radius) continue;
    if (candidates < std::size(ends)) ends[candidates++] = end;
  }
  if (!nearEye && candidates == 0) return false;
  // The inverse is left until the cheap sphere tests have let the shape through.
  const glm::mat4 toBox = glm::inverse(model);
  const glm::vec3 eyeInBox(toBox * glm::vec4(eye, 1.0f));
  for (std::size_t i = 0; i < candidates; ++i)
    if (SegmentMeetsUnitBox(eyeInBox, glm::vec3(toBox * glm::vec4(ends[i], 1.0f)))) return true;
  if (!nearEye) return false;
  // The box's nearest point to the eye, measured back in the world.
  const glm::vec3 nearest = glm::clamp(eyeInBox, glm::vec3(-0.5f), glm::vec3(0.5f));
  // An eye inside the box is its own nearest point, so the distance is about 0 and the box hides.
  return glm::length(glm::vec3(model * glm::vec4(nearest, 1.0f)) - eye) <= kNearEye;
}

OccluderFade::Silhouette OccluderFade::SilhouetteOf(const glm::mat4& model,
                                                    const glm::mat4& viewProjection) {
  Silhouette silhouette;
  // The bounds start inside out, so that the first corner sets both.
  silhouette.low = glm::vec2(1e30f);
  silhouette.high = glm::vec2(-1e30f);
  silhouette.nearest = 1e30f;
  silhouette.seen = true;
  const glm::mat4 toClip = viewProjection * model;
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number pick the signs: corner 5 is +x, -y, +z.
    const glm::vec4 at(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                       corner & 4 ? 0.5f : -0.5f, 1.0f);
    const glm::vec4 clip = toClip * at;
    // Dividing by a w near zero or negative would throw the corner far off or mirror it. The
    // bounds are then incomplete, which is why Covers looks at seen first.
    if (clip.w <= kNearEye * 0.1f) {
      silhouette.seen = false;
      return silhouette;
    }
    const glm::vec2 onScreen = glm::vec2(clip) / clip.w;
    silhouette.low = glm::min(silhouette.low, onScreen);
    silhouette.high = glm::max(silhouette.high, onScreen);
    silhouette.nearest = std::min(silhouette.nearest, clip.w);
  }
  return silhouette;
}

bool OccluderFade::Covers(const glm::mat4& model, const glm::mat4& viewProjection,
                          const Silhouette& subject) {
  if (!subject.seen) return false;
  const glm::mat4 toClip = viewProjection * model;
  glm::vec2 low(1e30f), high(-1e30f);
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec4 at(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                       corner & 4 ? 0.5f : -0.5f, 1.0f);
    const glm::vec4 clip = toClip * at;
    // One corner as far away as the subject's nearest is enough to reject the box, so a floor
    // reaching under the subject does not count.
    if (clip.w <= kNearEye * 0.1f || clip.w >= subject.nearest) return false;
    const glm::vec2 onScreen = glm::vec2(clip) / clip.w;
    low = glm::min(low, onScreen);
    high = glm::max(high, onScreen);
  }
  // The bounding rectangles must overlap; merely touching edges do not count.
  return low.x < subject.high.x && high.x > subject.low.x && low.y < subject.high.y &&
         high.y > subject.low.y;
}

float OccluderFade::Step(float opacity, bool hides, float seconds) {
  // That is 0.75 over 0.2 s, or 3.75 a second: 0.1 s of hiding takes 1 down to 0.625. The limits
  // below stop it at either end.
  const float rate = (1.0f - kFadedOpacity) / kFadeSeconds;
  return hides ? std::max(kFadedOpacity, opacity - rate * seconds)
               : std::min(1.0f, opacity + rate * seconds);
}

}  // namespace hr
