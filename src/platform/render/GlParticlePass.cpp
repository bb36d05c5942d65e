// SPDX-License-Identifier: MIT
#include "platform/render/GlParticlePass.h"

#include <algorithm>
#include <array>

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Transform.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlShader.h"
#include "platform/render/ParticleEmitter.h"

namespace hr {
namespace {

constexpr float kBlobLift = 0.03f;  // metres

// Corners run from -0.5 to 0.5, so aCentreSize.w is the full width: with a size of 2, corner (0.5,
// -0.5) lands 1 to the right of the centre and 1 below it. aFlat swaps the camera's axes for the
// world's x and z.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aFlat;  // 1: lying on the ground, 0: facing the camera
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
flat out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vec3 across = mix(uRight, vec3(1.0, 0.0, 0.0), aFlat);
  vec3 along = mix(uUp, vec3(0.0, 0.0, 1.0), aFlat);
  vec3 world = aCentreSize.xyz + (aCorner.x * across + aCorner.y * along) * aCentreSize.w;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A disc that is solid in its middle and soft at its rim.
constexpr const char* kFragmentShader = R"(
in vec2 vCorner;
flat in vec4 vColor;
out vec4 oColor;
void main() {
  float rim = 1.0 - smoothstep(0.25, 0.5, length(vCorner));
  oColor = vColor * rim;
}
)";

}  // namespace

// A name still 0 was never made, so a pass that was never built, or whose Build stopped at the
// shader, can be destroyed too.
GlParticlePass::~GlParticlePass() {
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (cornerVbo_) glDeleteBuffers(1, &cornerVbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

// Returns an empty string on success, else the link error, before any buffer is made. The instance
// buffer gets no storage here: capacity_ starts at 0, so the first Draw with something to show
// allocates it.
std::string GlParticlePass::Build() {
  std::string error;
  program_ = GlShader::Link(kVertexShader, kFragmentShader, "particle", error);
  if (!program_) return error;
  viewProjectionUniform_ = glGetUniformLocation(program_, "uViewProjection");
  rightUniform_ = glGetUniformLocation(program_, "uRight");
  upUniform_ = glGetUniformLocation(program_, "uUp");
  // In strip order, so that four corners make two triangles. The fragment shader fades to nothing
  // at 0.5 from the centre, which is where the disc touches the quad's edges.
  constexpr std::array<float, 8> kCorners{-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &cornerVbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(kCorners), kCorners.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // Each attribute pointer records the buffer bound when it is set, so this binding has to come
  // before attributes 1 to 3.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(Instance, centreSize)));
  // One step per instance; the corners keep the default divisor of 0 and step per vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(Instance, color)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, kStride,
                        reinterpret_cast<const void*>(offsetof(Instance, flat)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  return {};
}

int GlParticlePass::Draw(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 right,
                         glm::vec3 up, bool blobShadows) {
  sorted_.clear();
  if (blobShadows)
    for (const BlobShadow* blob : BlobShadow::Live()) {
      // Just above the ground, so that it never fights the ground for the pixel.
      const glm::vec3 at = blob->transform().position() + glm::vec3(0.0f, kBlobLift, 0.0f);
      // Black with alpha only darkens: a darkness of 0.4 leaves 60% of the ground's colour in the
      // disc's middle.
      sorted_.push_back(
          {glm::length(at - eye),
           {glm::vec4(at, blob->diameter), glm::vec4(0, 0, 0, blob->darkness), 1.0f}});
    }
  for (const ParticleEmitter* emitter : ParticleEmitter::Live())
    for (const ParticleEmitter::Particle& p : emitter->particles()) {
      const Color color = emitter->ColorOf(p);
      if (color.a <= 0.0f) continue;
      const glm::vec3 rgb = glm::vec3(color) * color.a;
      // With colour 0.8 and alpha 0.5, both kinds write 0.4. The additive one, at alpha 0, keeps
      // all of what is behind it; the other keeps half.
      sorted_.push_back({glm::length(p.position - eye),
                         {glm::vec4(p.position, emitter->SizeOf(p)),
                          glm::vec4(rgb, emitter->additive ? 0.0f : color.a), 0.0f}});
    }
  // Leaves before any GL call, so the caller's blending and culling stay as they were.
  if (sorted_.empty()) return 0;
  std::sort(sorted_.begin(), sorted_.end(),
            [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
  staging_.clear();
  for (const Sorted& s : sorted_) staging_.push_back(s.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  // Counted in instances and never shrunk: from 100, a need of 120 grows it to 200, a need of 500
  // to 500.
  if (staging_.size() > capacity_) {
    capacity_ = std::max(staging_.size(), 2 * capacity_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)),
                  staging_.data());
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjectionUniform_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(rightUniform_, 1, glm::value_ptr(right));
  glUniform3fv(upUniform_, 1, glm::value_ptr(up));
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Discs are still tested against the scene's depth but cannot cut holes in one another where
  // they overlap.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(staging_.size()));
  glBindVertexArray(0);
  // Clearing the depth buffer obeys this mask too, so it must be back on for the next frame.
  // Blending stays on with the premultiplied factors and culling stays off; the caller sets what
  // it needs next.
  glDepthMask(GL_TRUE);
  return static_cast<int>(staging_.size());
}

}  // namespace hr
