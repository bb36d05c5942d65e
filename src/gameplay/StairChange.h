// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

// Turns the direction of travel and snaps the runner onto the new line.
class StairChange final : public hr::Behaviour<StairChange> {
 public:
  glm::vec3 Direction{1.0f, 0.0f, 0.0f};

  void OnCreate() override;  // normalises Direction
  void OnZoneEnter(hr::Collider& other) override;
};
