// SPDX-License-Identifier: MIT
// The web build's GlOffscreenContext: a page has its one canvas, and Node no GL at all, so there
// is no hidden context to film in. The screenshots of scripts and the skin icon studio say so.
#include "platform/render/GlOffscreenContext.h"

namespace hr {

std::unique_ptr<GlOffscreenContext> GlOffscreenContext::Create(std::string& error) {
  error = "the web build has no offscreen OpenGL context";
  return nullptr;
}

GlOffscreenContext::~GlOffscreenContext() = default;

std::string GlOffscreenContext::Open() {
  return "the web build has no offscreen OpenGL context";
}

}  // namespace hr
