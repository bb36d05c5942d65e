// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace hr {

class Material;

// Scene-wide render settings. The skybox is what a camera that clears to the sky shows behind
// everything; its "_Color" is the sky colour.
class RenderSettings final {
 public:
  RenderSettings() = delete;

  static const std::shared_ptr<Material>& skybox();
  static void setSkybox(std::shared_ptr<Material> material);
};

}  // namespace hr
