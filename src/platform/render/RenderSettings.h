// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/engine/Color.h"

namespace hr {

class Material;

// Scene-wide render settings. The skybox is what a camera that clears to the sky shows behind
// everything; its "_Color" is the sky colour. The fog blends what is drawn into its colour with
// the distance from the camera: none before `start`, all of it from `end` on.
class RenderSettings final {
 public:
  struct Fog {
    bool enabled = false;
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    float start = 0.0f;  // metres from the camera
    float end = 300.0f;  // metres
  };

  RenderSettings() = delete;

  static const std::shared_ptr<Material>& skybox();
  static void setSkybox(std::shared_ptr<Material> material);
  static const Fog& fog();
  static void setFog(const Fog& fog);
};

}  // namespace hr
