// SPDX-License-Identifier: MIT
#include "platform/render/GlShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GlApi.h"

namespace hr {
namespace {

// How far the sun's view reaches towards the sun and away from it, about the focus: the
// tallest building and the deepest chasm of a track fit well within.
constexpr float kDepthReach = 60.0f;  // metres

}  // namespace

GlShadowMap::~GlShadowMap() {
  // Both names stay 0 until Build runs, so a map that was never built makes no GL call here.
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
}

std::string GlShadowMap::Build(int size) {
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Beyond the square, nothing is in shadow. GL ES has no border colour; there the edge's
  // texels stand in, where the mesh shader has already faded the lookup out to full light.
#ifdef GL_CLAMP_TO_BORDER
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
#else
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#endif
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum noColour = GL_NONE;
  glDrawBuffers(1, &noColour);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) return "the shadow map's framebuffer is incomplete";
  return {};
}

void GlShadowMap::Fit(glm::vec3 towardsSun, glm::vec3 focus, float radius) {
  // lookAt needs an up vector that is not parallel to the view direction, so a unit vector within
  // about 8 degrees of vertical takes z instead of y.
  const glm::vec3 up = std::fabs(towardsSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The eye stays at the origin, so the view turns with the sun alone and the focus enters only
  // through the projection, which keeps the texel grid fixed as the focus moves.
  const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), -towardsSun, up);
  const glm::vec3 centre(view * glm::vec4(focus, 1.0f));
  // Build must have set the size first, as this divides by it. With radius 32 and 512 texels a
  // texel is 0.125, and a centre at 10.3 snaps down to 10.25.
  const float texel = 2.0f * radius / static_cast<float>(size_);
  const glm::vec2 snapped = glm::floor(glm::vec2(centre) / texel) * texel;
  // The view looks along negative z, so the focus lies at distance -centre.z: at z -20 the planes
  // are -40 and 80. An orthographic near plane may be negative.
  const glm::mat4 projection =
      glm::ortho(snapped.x - radius, snapped.x + radius, snapped.y - radius, snapped.y + radius,
                 -centre.z - kDepthReach, -centre.z + kDepthReach);
  viewProjection_ = projection * view;
}

void GlShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  // The clear obeys the depth mask, so depth writes must be on by now.
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace hr
