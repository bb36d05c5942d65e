// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"

// A finish piece's cut-scene as its template file gives it, checked: the runner's orders, the
// other actors with theirs, and the volumes tagged "end" that switch an actor off.
struct CutSceneOrder {
  float delay = 0.0f;  // seconds after the scene began
  std::string state;   // animation state; empty plays nothing
  glm::vec3 move{0.0f};
};

struct CutSceneActor {
  std::string name;
  glm::vec3 position{0.0f};  // in the piece's space, feet on the ground
  glm::vec3 rotation{0.0f};  // degrees
  std::string material;
  std::optional<hr::Color> color;
  float speed = 5.0f;  // world units per second
  std::vector<CutSceneOrder> orders;
};

struct CutSceneVolume {
  glm::vec3 position{0.0f};
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

struct CutScenePlan {
  std::vector<CutSceneOrder> main;
  std::vector<CutSceneActor> actors;
  std::vector<CutSceneVolume> ends;
};
