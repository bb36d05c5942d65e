// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/CutScenePlan.h"
#include "gameplay/SectionType.h"
#include "gameplay/WalkType.h"
#include "platform/engine/Color.h"
#include "platform/render/MeshShape.h"

// A drawn box (or other simple shape) of a template's geometry or background.
struct SectionShape {
  hr::MeshShape shape = hr::MeshShape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  std::string material;
  std::optional<hr::Color> color;
};

// One trigger zone of a template.
struct SectionZone {
  enum class Kind { Ready, Lock, Stair, Finish };
  Kind kind = Kind::Ready;
  std::string name;  // the object's name: the kind as written
  WalkType mode = WalkType::Crawl;
  glm::vec3 direction{1.0f, 0.0f, 0.0f};
  glm::vec3 position{0.0f};
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
};

// Everything a section template file says, checked, before anything is made from it.
struct SectionPlan {
  std::string name;
  SectionType kind = SectionType::Plain;
  int id = 0;
  glm::vec3 rotation{0.0f};
  glm::vec3 start{0.0f};
  glm::vec3 end{0.0f};
  std::vector<SectionShape> background;
  std::vector<SectionShape> geometry;
  std::vector<SectionZone> zones;
  std::vector<glm::vec3> coins;
  std::optional<CutScenePlan> cutscene;

  bool HasFinishLine() const {
    for (const SectionZone& zone : zones)
      if (zone.kind == SectionZone::Kind::Finish) return true;
    return false;
  }
};
