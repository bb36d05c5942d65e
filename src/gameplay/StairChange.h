// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

// Turns the direction of travel and snaps the runner onto the new line.
class StairChange final : public hr::Behaviour<StairChange> {
 public:
  glm::vec3 Direction{1.0f, 0.0f, 0.0f};

  void Awake() override;  // normalises Direction
  void OnTriggerEnter(hr::Collider& other) override;
};
