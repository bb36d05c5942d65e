// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

namespace hr {

// A short jolt of the game view: a small offset of the camera that dies away. It stands in
// for a phone's vibration where the device cannot vibrate; the renderer applies it in view
// space, so the world and every camera rule stay untouched. Runs on unscaled time, so that a
// paused game still settles.
class ScreenShake final {
 public:
  static constexpr float kDefaultAmplitude = 0.06f;  // metres of view offset at the start
  static constexpr float kDefaultSeconds = 0.2f;     // until the view is still again

  ScreenShake() = delete;

  // Starts (or restarts) a shake; a stronger one in progress is not weakened.
  static void Start(float amplitude = kDefaultAmplitude, float seconds = kDefaultSeconds);
  // The view-space offset now; zero once the shake has died away.
  static glm::vec3 Offset();
  static bool active();
  static void Reset();
};

}  // namespace hr
