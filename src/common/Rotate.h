// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

// Turns its object steadily about its own axes.
class Rotate final : public hr::Behaviour<Rotate> {
 public:
  float speed = 1.0f;           // multiplies eulerAngles
  glm::vec3 eulerAngles{0.0f};  // degrees per second about own x, y and z

  void OnFrame() override;
};
