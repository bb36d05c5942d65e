// SPDX-License-Identifier: MIT
#pragma once

#include <span>

#include <glm/glm.hpp>

namespace hr {

// Keeps the camera's subjects in view: a drawn shape that crosses a sight line from the camera
// to a subject, or stands right in front of the lens, fades to see-through while it does and
// fades back once it no longer does.
class OccluderFade final {
 public:
  static constexpr float kFadedOpacity = 0.25f;
  static constexpr float kNearEye = 1.0f;         // metres: anything closer to the camera fades
  static constexpr float kShortOfSubject = 0.8f;  // metres: the line ends before the subject, so
                                                  // that what the subject stands on or in stays
  static constexpr float kFadeSeconds = 0.2f;     // from solid to faded or back

  OccluderFade() = delete;

  // Where a subject shows in the picture: its corners' bounds in clip space (x and y over w)
  // and the distance of its nearest corner in front of the camera (clip w).
  struct Silhouette {
    glm::vec2 low{0.0f};
    glm::vec2 high{0.0f};
    float nearest = 0.0f;
    bool seen = false;  // all of it in front of the camera
  };

  // Whether the unit box under `model` (bounded by the sphere at `centre` of `radius`) hides a
  // target from the eye. A box with no volume hides nothing.
  static bool Hides(const glm::mat4& model, glm::vec3 centre, float radius, glm::vec3 eye,
                    std::span<const glm::vec3> targets);
  // The silhouette of the unit box under `model` seen through `viewProjection`.
  static Silhouette SilhouetteOf(const glm::mat4& model, const glm::mat4& viewProjection);
  // Whether the unit box under `model`, wholly nearer than the subject, covers part of it in the
  // picture. A box that reaches behind the camera is left to Hides.
  static bool Covers(const glm::mat4& model, const glm::mat4& viewProjection,
                     const Silhouette& subject);
  // The opacity `seconds` later, moving towards faded while it hides and towards solid after.
  static float Step(float opacity, bool hides, float seconds);
};

}  // namespace hr
