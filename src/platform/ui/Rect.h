// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

namespace hr {

// An axis-aligned rectangle: the corner with the smallest coordinates and the size. In canvas
// units (y up) that corner is the lower left; in screen pixels (y down) it is the top left.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  // Edges count as inside, so that a click on the seam of two tiles hits one of them.
  bool Contains(glm::vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool empty() const { return !(width > 0.0f && height > 0.0f); }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace hr
