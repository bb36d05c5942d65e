// SPDX-License-Identifier: MIT
// Kept apart: the GLX header brings X11's macros along, which no other file should meet.
#include "platform/render/DesktopSurface.h"

#include <epoxy/glx.h>

namespace hr {

std::optional<glm::ivec2> DesktopSurface::CurrentSize() {
  Display* display = glXGetCurrentDisplay();
  if (!display || !epoxy_has_glx(display)) return std::nullopt;
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (!drawable) return std::nullopt;
  unsigned int width = 0;
  unsigned int height = 0;
  glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
  glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
  if (width == 0 || height == 0) return std::nullopt;
  return glm::ivec2(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace hr
