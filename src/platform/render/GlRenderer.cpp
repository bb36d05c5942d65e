// SPDX-License-Identifier: MIT
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/GlShader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenShake.h"

namespace hr {
namespace {

// Towards the light, in world space: from above, a little right and from the camera's side,
// so that the faces a runner shows the camera are lit and the tops are brightest.
constexpr glm::vec3 kLightDirection{0.3f, 1.0f, -0.5f};
// Below this a box is flat (a quad, a zero scale) and its normals cannot be inverted.
constexpr float kFlatDeterminant = 1e-12f;
constexpr int kBoxVertexCount = 36;

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
  vNormal = uNormalMatrix * aNormal;
  gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
out vec4 oColor;
const float kAmbient = 0.45;
void main() {
  float diffuse = max(dot(normalize(vNormal), uLight), 0.0);
  oColor = vec4(uColor.rgb * (kAmbient + (1.0 - kAmbient) * diffuse), uColor.a);
}
)";

// A unit box about the origin, one normal per face so that it shades flat.
std::vector<float> BoxVertices() {
  struct Face {
    glm::vec3 normal, u, v;
  };
  constexpr std::array<Face, 6> kFaces{{
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
  }};
  constexpr std::array<glm::vec2, 6> kCorners{
      {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}}};
  std::vector<float> out;
  for (const Face& face : kFaces)
    for (const glm::vec2 c : kCorners) {
      const glm::vec3 p = 0.5f * (face.normal + c.x * face.u + c.y * face.v);
      out.insert(out.end(), {p.x, p.y, p.z, face.normal.x, face.normal.y, face.normal.z});
    }
  return out;
}

// The camera that draws to the screen: the main one, unless it draws into a texture.
const Camera* ScreenCamera() {
  const Camera* main = Camera::main();
  if (main && !main->targetTexture) return main;
  for (const Camera* camera : Camera::allCameras())
    if (!camera->targetTexture) return camera;
  return nullptr;
}

Color ClearColorOf(const Camera* camera) {
  const auto& sky = RenderSettings::skybox();
  const bool toSky = !camera || camera->clearFlags == CameraClearFlags::Skybox;
  if (toSky && sky) {
    if (sky->HasColor("_Color")) return sky->GetColor("_Color");
    if (sky->HasColor("_SkyTint")) return sky->GetColor("_SkyTint");
  }
  return camera ? camera->backgroundColor : colors::kBlack;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  error = renderer->Build();
  if (!error.empty()) return nullptr;
  return renderer;
}

std::string GlRenderer::Build() {
  std::string error;
  program_ = GlShader::Link(kVertexShader, kFragmentShader, "mesh", error);
  if (!program_) return error;
  mvpUniform_ = glGetUniformLocation(program_, "uMvp");
  normalMatrixUniform_ = glGetUniformLocation(program_, "uNormalMatrix");
  colorUniform_ = glGetUniformLocation(program_, "uColor");
  lightUniform_ = glGetUniformLocation(program_, "uLight");

  const std::vector<float> box = BoxVertices();
  glGenVertexArrays(1, &boxVao_);
  glGenBuffers(1, &boxVbo_);
  glBindVertexArray(boxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, boxVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.size() * sizeof(float)), box.data(),
               GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(6 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return {};
}

GlRenderer::~GlRenderer() {
  overlay_.reset();  // before the context goes, like everything here
  if (boxVbo_) glDeleteBuffers(1, &boxVbo_);
  if (boxVao_) glDeleteVertexArrays(1, &boxVao_);
  if (program_) glDeleteProgram(program_);
}

void GlRenderer::RenderFrame(Engine& engine) {
  glViewport(0, 0, Screen::width(), Screen::height());
  const Camera* camera = ScreenCamera();
  const Color clear = ClearColorOf(camera);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (camera) DrawMeshes(engine, *camera);
  if (overlay_) overlay_->RenderFrame(engine);
}

void GlRenderer::DrawMeshes(Engine& engine, const Camera& camera) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glUseProgram(program_);
  glBindVertexArray(boxVao_);
  const glm::mat4 shaken = glm::translate(glm::mat4(1.0f), ScreenShake::Offset());
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * shaken * camera.ViewMatrix();
  glUniform3fv(lightUniform_, 1, glm::value_ptr(glm::normalize(kLightDirection)));
  for (GameObject* object : engine.Objects()) {
    if (!object->activeInHierarchy()) continue;
    for (const MeshRenderer* renderer : object->GetComponents<MeshRenderer>()) {
      if (!renderer->isActiveAndEnabled()) continue;
      const glm::mat4 model =
          object->transform().localToWorldMatrix() * glm::scale(glm::mat4(1.0f), renderer->size);
      const glm::mat3 linear(model);
      const glm::mat3 normalMatrix = std::fabs(glm::determinant(linear)) > kFlatDeterminant
                                         ? glm::inverseTranspose(linear)
                                         : linear;
      // The shared material, read only: asking for the renderer's own would make one.
      const auto& material = renderer->sharedMaterial();
      const Color color = material ? material->color() : colors::kWhite;
      const glm::mat4 mvp = viewProjection * model;
      glUniformMatrix4fv(mvpUniform_, 1, GL_FALSE, glm::value_ptr(mvp));
      glUniformMatrix3fv(normalMatrixUniform_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
      glUniform4fv(colorUniform_, 1, glm::value_ptr(color));
      glDrawArrays(GL_TRIANGLES, 0, kBoxVertexCount);
    }
  }
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace hr
