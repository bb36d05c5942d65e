// SPDX-License-Identifier: MIT
#include "platform/render/GlResolveTarget.h"

#include <algorithm>

#include "platform/render/GlApi.h"

namespace hr {

// Draws into multisampled renderbuffers and blits the result into a single-sampled one that can be
// read back. Prepare has to succeed before Resolve, which relies on the framebuffers and size
// stored there. Delete sets them all back to zero, and Prepare calls it both before building anew
// and after a failed build.
bool GlResolveTarget::Prepare(glm::ivec2 size, int samples) {
  // Only the size is compared, so another `samples` at the same size keeps the present buffers.
  // This return leaves the GL bindings alone, while a build ends with framebuffer 0 bound.
  if (drawFbo_ && size_ == size) return true;
  Delete();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // With a driver limit of 4, a request for 8 becomes 4 and one for -1 becomes 0, which gives
  // single-sampled storage.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  size_ = size;
  glGenRenderbuffers(1, &colorSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, colorSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  // With stencil bits, as a renderer that masks (an outline through walls) may want them.
  glGenRenderbuffers(1, &depthSamples_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthSamples_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
  glGenFramebuffers(1, &drawFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorSamples_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depthSamples_);
  const bool drawable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glGenFramebuffers(1, &readFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, readFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  const bool readable = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (drawable && readable) return true;
  Delete();
  return false;
}

void GlResolveTarget::Delete() {
  for (unsigned* fbo : {&drawFbo_, &readFbo_})
    if (*fbo) glDeleteFramebuffers(1, fbo);
  for (unsigned* buffer : {&colorSamples_, &depthSamples_, &color_})
    if (*buffer) glDeleteRenderbuffers(1, buffer);
  // Zeroed names let a second call delete nothing, and make the next Prepare build again even for
  // the same size.
  drawFbo_ = colorSamples_ = depthSamples_ = readFbo_ = color_ = 0;
  size_ = glm::ivec2(0);
}

void GlResolveTarget::Resolve() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, readFbo_);
  // Source and destination rectangles match because a multisampled blit may not scale.
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
}

}  // namespace hr
