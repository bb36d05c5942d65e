// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace hr {

// A coloured border drawn around the graphic of the same object.
class Outline final : public Behaviour<Outline> {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  glm::vec2 effectDistance{1.0f, -1.0f};  // canvas units
};

}  // namespace hr
