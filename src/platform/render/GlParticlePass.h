// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace hr {

// Draws the particles of every live emitter as camera-facing soft discs (and, when asked, each
// live blob shadow as a dark one lying on the ground), farthest first, in one instanced call,
// blended over the scene without writing depth. Glowing particles add their
// light; the others cover what is behind them by their alpha (both premultiplied, so that they
// sort together). It needs the context current at its creation for its whole life.
class GlParticlePass final {
 public:
  GlParticlePass() = default;
  ~GlParticlePass();
  GlParticlePass(const GlParticlePass&) = delete;
  GlParticlePass& operator=(const GlParticlePass&) = delete;

  std::string Build();
  // The discs drawn; the caller has the depth test on and the scene's framebuffer bound.
  int Draw(const glm::mat4& viewProjection, glm::vec3 eye, glm::vec3 right, glm::vec3 up,
           bool blobShadows);

 private:
  struct Instance {
    glm::vec4 centreSize;  // world position, metres across
    glm::vec4 color;       // premultiplied; alpha 0 adds
    float flat;            // 1: lying on the ground
  };
  struct Sorted {
    float distance;
    Instance instance;
  };

  unsigned program_ = 0;
  unsigned vao_ = 0;
  unsigned cornerVbo_ = 0;
  unsigned instanceVbo_ = 0;
  std::size_t capacity_ = 0;
  int viewProjectionUniform_ = -1, rightUniform_ = -1, upUniform_ = -1;
  std::vector<Sorted> sorted_;
  std::vector<Instance> staging_;
};

}  // namespace hr
