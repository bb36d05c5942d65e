// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace hr {

// What the system itself says of the surface the current GL context draws into: its size in
// pixels. SDL keeps its own idea of a window's size, which a fullscreen request changes at
// once, whether or not a window manager grants it; the drawable is what the picture really
// lands on. Nothing where the system cannot say (no GLX context current).
struct DesktopSurface {
  // Only on SDL's X11 driver, whose contexts are GLX ones.
  static std::optional<glm::ivec2> CurrentSize();
};

}  // namespace hr
