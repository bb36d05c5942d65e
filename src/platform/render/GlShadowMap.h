// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace hr {

// The sun's depth picture of the ground around a point, for shadows: a square depth texture
// compared on sampling (so that one lookup filters four texels), filled by a depth-only pass.
// It needs the context current at its creation for its whole life.
class GlShadowMap final {
 public:
  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // The texture and its framebuffer, `size` texels a side; the driver's reason on failure.
  std::string Build(int size);
  // Aims the sun's view at `focus`, taking in `radius` metres round it, the whole scene's depth
  // deep. The square moves in whole texels, so that shadow edges hold still as the view moves.
  void Fit(glm::vec3 towardsSun, glm::vec3 focus, float radius);
  // Binds its framebuffer with its viewport and clears the depth; the caller restores its own.
  void BeginPass() const;

  const glm::mat4& viewProjection() const { return viewProjection_; }
  unsigned texture() const { return texture_; }
  int size() const { return size_; }

 private:
  unsigned fbo_ = 0;
  unsigned texture_ = 0;
  int size_ = 0;
  glm::mat4 viewProjection_{1.0f};
};

}  // namespace hr
