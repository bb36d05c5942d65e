// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include <glm/glm.hpp>

// The joints of a figure, parents before their children: each turns everything it carries.
enum class FigureJoint : int {
  Hips,  // the whole figure: it also carries the legs
  Spine,
  Neck,
  ShoulderL,
  ElbowL,
  ShoulderR,
  ElbowR,
  HipL,
  KneeL,
  HipR,
  KneeR,
  Count,
};

// One moment of a figure: how far the hips sit from their rest place (metres, in the body's
// frame) and the turn of every joint (Euler angles in degrees, as transforms take them). The
// figure faces +z, its right is +x; a positive turn about x swings a hanging limb backwards.
struct FigurePose {
  static constexpr int kJointCount = static_cast<int>(FigureJoint::Count);

  glm::vec3 hipsOffset{0.0f};
  std::array<glm::vec3, kJointCount> angles{};

  glm::vec3& operator[](FigureJoint joint) { return angles[static_cast<std::size_t>(joint)]; }
  const glm::vec3& operator[](FigureJoint joint) const {
    return angles[static_cast<std::size_t>(joint)];
  }

  // `weight` 0 gives `from`, 1 gives `to` exactly; angle by angle, so a blend never takes
  // the long way round that a turn through the other side of the joint would.
  static FigurePose Mix(const FigurePose& from, const FigurePose& to, float weight);

  friend bool operator==(const FigurePose&, const FigurePose&) = default;
};
