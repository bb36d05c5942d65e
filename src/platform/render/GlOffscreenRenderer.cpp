// SPDX-License-Identifier: MIT
#include "platform/render/GlOffscreenRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlShader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ShapeMesh.h"
#include "platform/storage/ContentHash.h"

namespace hr {
namespace {

// Towards the light in the camera's own frame: from above, a little right, from the viewer's
// side, so that what the camera films is lit whichever way it looks.
constexpr glm::vec3 kLightFromCamera{0.3f, 1.0f, -0.6f};
constexpr float kFlatDeterminant = 1e-12f;  // below it the normals cannot be inverted
constexpr int kChannels = 4;

// The attribute locations have to match those GlMeshCache sets up: 0 position, 1 normal, 2 texture
// coordinates. Normals come out in world space, the space uLight is given in.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

// Light scales the colour between 0.45 and 1: a face turned away keeps 0.45, and one with a dot
// product of 0.5 gets 0.45 + 0.55 × 0.5 = 0.725. Alpha is left unlit. The normal is normalised
// again because scaling and interpolation change its length.
constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uLight;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 oColor;
const float kAmbient = 0.45;
void main() {
  vec4 base = uTextured ? uColor * texture(uTexture, vUv) : uColor;
  float diffuse = max(dot(normalize(vNormal), uLight), 0.0);
  oColor = vec4(base.rgb * (kAmbient + (1.0 - kAmbient) * diffuse), base.a);
}
)";

// What the caller had bound and enabled, put back on the way out.
class SavedState final {
 public:
  // Reads GL state, so it may only be made while a context is current.
  SavedState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo_);
    glGetIntegerv(GL_VIEWPORT, viewport_.data());
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao_);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    depthTest_ = glIsEnabled(GL_DEPTH_TEST);
    blend_ = glIsEnabled(GL_BLEND);
  }
  ~SavedState() {
    // The draw and read bindings are restored one by one, since the caller may have had different
    // framebuffers on each.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFbo_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFbo_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glUseProgram(static_cast<GLuint>(program_));
    glBindVertexArray(static_cast<GLuint>(vao_));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
    depthTest_ ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    blend_ ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  GLint drawFbo_ = 0, readFbo_ = 0, program_ = 0, vao_ = 0, texture_ = 0;
  std::array<GLint, 4> viewport_{};
  GLboolean depthTest_ = GL_FALSE, blend_ = GL_FALSE;
};

// Divides the coverage out again, rounding to nearest: channel 64 at alpha 128 gives (16320 + 64)
// / 128 = 128. A channel above its alpha is held at 255. Alpha must not be 0, which ReadBack sees
// to.
std::uint8_t Unpremultiplied(std::uint8_t channel, std::uint8_t alpha) {
  return static_cast<std::uint8_t>(std::min(255, (channel * 255 + alpha / 2) / alpha));
}

}  // namespace

// Folds what shapes the picture into one hash: version, both shaders, light direction and sample
// count. Other changes to the drawing code leave it as it was unless kVersion changes with them.
std::uint64_t GlOffscreenRenderer::Fingerprint() {
  std::uint64_t hash = ContentHash::Fold(ContentHash::kSeed, fmt::format("{}", kVersion));
  hash = ContentHash::Fold(hash, kVertexShader);
  hash = ContentHash::Fold(hash, kFragmentShader);
  return ContentHash::Fold(hash, fmt::format("{} {} {} {}", kLightFromCamera.x, kLightFromCamera.y,
                                             kLightFromCamera.z, kSamples));
}

std::unique_ptr<GlOffscreenRenderer> GlOffscreenRenderer::Create(std::string& error) {
  // Build makes GL calls straight away, so a missing context is caught here.
  if (!SDL_GL_GetCurrentContext()) {
    error = "no OpenGL context is current";
    return nullptr;
  }
  std::unique_ptr<GlOffscreenRenderer> renderer(new GlOffscreenRenderer());
  error = renderer->Build();
  if (!error.empty()) return nullptr;
  return renderer;
}

std::string GlOffscreenRenderer::Build() {
  // Remembered so that Render and the destructor can tell whether this renderer's GL objects
  // belong to the context now current.
  context_ = SDL_GL_GetCurrentContext();
  std::string error;
  program_ = GlShader::Link(kVertexShader, kFragmentShader, "offscreen mesh", error);
  if (!program_) return error;
  mvpUniform_ = glGetUniformLocation(program_, "uMvp");
  normalMatrixUniform_ = glGetUniformLocation(program_, "uNormalMatrix");
  colorUniform_ = glGetUniformLocation(program_, "uColor");
  lightUniform_ = glGetUniformLocation(program_, "uLight");
  texturedUniform_ = glGetUniformLocation(program_, "uTextured");
  textureUniform_ = glGetUniformLocation(program_, "uTexture");
  return {};
}

GlOffscreenRenderer::~GlOffscreenRenderer() {
  // Once the context is gone, so is everything made in it; other GL calls would go astray.
  if (!context_ || SDL_GL_GetCurrentContext() != context_) return;
  target_.Delete();
  if (program_) glDeleteProgram(program_);
}

// Returns false, leaving the camera's texture untouched, when there is no target, its size is
// empty, another context is current or the framebuffer cannot be made.
bool GlOffscreenRenderer::Render(const Camera& camera) {
  const RenderTexture* target = camera.targetTexture.get();
  if (!target || target->width() <= 0 || target->height() <= 0) return false;
  if (SDL_GL_GetCurrentContext() != context_) return false;
  // Saved after the context check and before Prepare, the first step that may change bindings;
  // every return from here on restores the state.
  const SavedState saved;
  if (!target_.Prepare({target->width(), target->height()}, kSamples)) return false;
  textures_.DropStale();
  // Trimming comes before drawing because it invalidates the meshes that Get hands out.
  meshes_.Trim();
  Draw(camera);
  ReadBack(camera);
  return true;
}

void GlOffscreenRenderer::Draw(const Camera& camera) {
  glBindFramebuffer(GL_FRAMEBUFFER, target_.drawFramebuffer());
  glViewport(0, 0, target_.size().x, target_.size().y);
  const Color clear = camera.ClearColor();
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  // Colour is weighted by alpha, but alpha itself adds up as coverage: a half-opaque surface over
  // another gives 0.5 + 0.5 × 0.5 = 0.75. Using the colour factors for alpha would give 0.5 and
  // make the picture too transparent.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform1i(textureUniform_, 0);
  glActiveTexture(GL_TEXTURE0);
  // The camera's rotation takes the light into world space, so it turns with the camera; the
  // shader's dot product needs it at unit length.
  const glm::vec3 light = glm::normalize(camera.transform().rotation() * kLightFromCamera);
  glUniform3fv(lightUniform_, 1, glm::value_ptr(light));
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
  for (SceneObject* object : camera.engine().Objects()) {
    if (!object->isShown()) continue;
    for (const MeshRenderer* renderer : object->GetAll<MeshRenderer>())
      if (renderer->isEnabledAndShown()) DrawRenderer(*renderer, viewProjection);
  }
  glBindVertexArray(0);
}

void GlOffscreenRenderer::DrawRenderer(const MeshRenderer& renderer,
                                       const glm::mat4& viewProjection) {
  const bool realSize = ShapeMesh::MadeToSize(renderer.shape);
  // A made-to-size mesh already has its size in its vertices, and scaling it again would draw a
  // size of 2 as 4. Other shapes are unit meshes stretched here.
  const glm::mat4 model = renderer.transform().localToWorldMatrix() *
                          glm::scale(glm::mat4(1.0f), realSize ? glm::vec3(1.0f) : renderer.size);
  const glm::mat3 linear(model);
  // The inverse transpose keeps normals perpendicular under uneven scaling. A flattened renderer,
  // such as one scaled by (2, 1, 0), has determinant 0 and no inverse, so its plain matrix is
  // used. The absolute value lets mirrored models, whose determinant is negative, through.
  const glm::mat3 normalMatrix = std::fabs(glm::determinant(linear)) > kFlatDeterminant
                                     ? glm::inverseTranspose(linear)
                                     : linear;
  const auto& material = renderer.sharedMaterial();
  // Without a material the mesh is drawn plain white and untextured.
  const Color color = material ? material->color() : colors::kWhite;
  const unsigned texture = material ? textures_.Get(material->mainTexture()) : 0;
  const glm::mat4 mvp = viewProjection * model;
  glUniformMatrix4fv(mvpUniform_, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix3fv(normalMatrixUniform_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(colorUniform_, 1, glm::value_ptr(color));
  // Texture 0 means none; the shader then uses the colour alone.
  glUniform1i(texturedUniform_, texture ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, texture);
  const GlMeshCache::Mesh& mesh = meshes_.Get(renderer.shape, renderer.size);
  glBindVertexArray(mesh.vao);
  // The null pointer is an offset of 0 into the index buffer that the bound vertex array
  // remembers.
  glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
}

// Copies the drawn picture into the camera's own target texture, whose pixels must hold width ×
// height × 4 bytes; Render prepared the framebuffer at that same size.
void GlOffscreenRenderer::ReadBack(const Camera& camera) {
  const glm::ivec2 size = target_.size();
  // Resolving comes first, since glReadPixels cannot read multisampled pixels.
  target_.Resolve();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const std::size_t rowBytes = static_cast<std::size_t>(size.x) * kChannels;
  std::vector<std::uint8_t> rows(rowBytes * static_cast<std::size_t>(size.y));
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's first row is the bottom one; a texture's is the top. The blend left the colours
  // multiplied by their coverage, which a PNG does not expect.
  std::vector<std::uint8_t>& out = camera.targetTexture->pixels().pixels();
  for (int y = 0; y < size.y; ++y) {
    // With a height of 4, output row 0 comes from GL row 3 and output row 3 from GL row 0.
    const std::uint8_t* from = rows.data() + static_cast<std::size_t>(size.y - 1 - y) * rowBytes;
    std::uint8_t* to = out.data() + static_cast<std::size_t>(y) * rowBytes;
    std::memcpy(to, from, rowBytes);
    for (std::size_t x = 0; x < rowBytes; x += kChannels) {
      const std::uint8_t alpha = to[x + 3];
      // Opaque pixels need no division, and alpha 0 would divide by zero, so both keep the bytes
      // just copied.
      if (alpha == 0 || alpha == 255) continue;
      for (int c = 0; c < 3; ++c) to[x + c] = Unpremultiplied(to[x + c], alpha);
    }
  }
}

}  // namespace hr
