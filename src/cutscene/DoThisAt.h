// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <glm/glm.hpp>

// One timed order of a scripted scene: once the director's clock has passed `Delay`, the actor
// plays the state `Animator` (empty plays nothing) and walks the offset `MoveTo`.
struct DoThisAt {
  float Delay = 0.0f;  // seconds on the director's clock
  std::string Animator;
  glm::vec3 MoveTo{0.0f};  // world units from where the actor stands when the order comes
};
