// SPDX-License-Identifier: MIT
#include "platform/render/GlDriver.h"

#include <string_view>

#include "platform/render/GlApi.h"

namespace hr {

// Searches the current context's renderer name for known software rasterisers to tell whether the
// CPU shades the pixels; with no name to read it answers false.
bool GlDriver::Software() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string_view renderer(name);
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (renderer.find(software) != std::string_view::npos) return true;
  return false;
}

}  // namespace hr
