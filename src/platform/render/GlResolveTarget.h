// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

namespace hr {

// A picture drawn off screen, multisampled where the driver offers samples, then resolved into a
// plain one to be read back: a draw framebuffer (colour, depth and stencil) and a read
// framebuffer (colour) of one size. It needs the context it was prepared in to be current
// whenever it is prepared, resolved or deleted. Its owner deletes it while that context is
// current: going out of scope makes no GL call, since the context may already be gone (which
// frees what was made in it).
class GlResolveTarget final {
 public:
  GlResolveTarget() = default;
  ~GlResolveTarget() = default;
  GlResolveTarget(const GlResolveTarget&) = delete;
  GlResolveTarget& operator=(const GlResolveTarget&) = delete;

  // Made for `size`, with up to `samples` per pixel; kept as it is while the size stays. False,
  // with nothing left made, when the driver cannot make such framebuffers.
  bool Prepare(glm::ivec2 size, int samples);
  void Delete();

  // Drawn into: bind it, draw at size().
  unsigned drawFramebuffer() const { return drawFbo_; }
  glm::ivec2 size() const { return size_; }
  // Resolves the samples into the read framebuffer and leaves that bound for reading.
  void Resolve() const;

 private:
  unsigned drawFbo_ = 0, colorSamples_ = 0, depthSamples_ = 0;
  unsigned readFbo_ = 0, color_ = 0;
  glm::ivec2 size_{0};
};

}  // namespace hr
