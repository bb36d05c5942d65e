// SPDX-License-Identifier: MIT
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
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
constexpr int kBoxIndexCount = 36;

// Per box: its model-view-projection matrix (locations 2 to 5), the matrix that turns its
// normals into world space (6 to 8) and its colour (9). The boxes shade flat, so a face's
// light is worked out once, at its vertices.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aMvp;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
uniform vec3 uLight;
flat out vec4 vColor;
const float kAmbient = 0.45;
void main() {
  float diffuse = max(dot(normalize(aNormalMatrix * aNormal), uLight), 0.0);
  vColor = vec4(aColor.rgb * (kAmbient + (1.0 - kAmbient) * diffuse), aColor.a);
  gl_Position = aMvp * vec4(aPosition, 1.0);
}
)";
constexpr GLuint kMvpLocation = 2;
constexpr GLuint kNormalMatrixLocation = 6;
constexpr GLuint kColorLocation = 9;

constexpr const char* kFragmentShader = R"(#version 330 core
flat in vec4 vColor;
out vec4 oColor;
void main() {
  oColor = vColor;
}
)";

// A unit box about the origin, four corners a face with the face's normal, so that it shades
// flat; indexed, so that each corner is transformed once.
struct BoxMesh {
  std::vector<float> vertices;  // position, normal
  std::vector<std::uint16_t> indices;
};

BoxMesh MakeBox() {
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
  // Counter-clockwise seen from outside: (-1,-1) (1,-1) (1,1), then (-1,-1) (1,1) (-1,1).
  constexpr std::array<glm::vec2, 4> kCorners{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
  constexpr std::array<std::uint16_t, 6> kFaceIndices{0, 1, 2, 0, 2, 3};
  BoxMesh box;
  for (const Face& face : kFaces) {
    const auto first = static_cast<std::uint16_t>(box.vertices.size() / 6);
    for (const glm::vec2 c : kCorners) {
      const glm::vec3 p = 0.5f * (face.normal + c.x * face.u + c.y * face.v);
      box.vertices.insert(box.vertices.end(),
                          {p.x, p.y, p.z, face.normal.x, face.normal.y, face.normal.z});
    }
    for (std::uint16_t index : kFaceIndices)
      box.indices.push_back(static_cast<std::uint16_t>(first + index));
  }
  return box;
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

// The view's six planes (inwards, normalised) from its view-projection matrix.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  std::array<glm::vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1,
                                  row3 - row1, row3 + row2, row3 - row2};
  for (glm::vec4& plane : planes) {
    const float length = glm::length(glm::vec3(plane));
    if (length > 0.0f) plane /= length;
  }
  return planes;
}

bool OutsideView(const std::array<glm::vec4, 6>& planes, const DrawList::Pose& pose) {
  for (const glm::vec4& plane : planes)
    if (glm::dot(glm::vec3(plane), pose.centre) + plane.w < -pose.radius) return true;
  return false;
}

// The renderer's pose as the draw needs it, made again only when its transform or size moved.
const DrawList::Pose& PoseOf(const MeshRenderer& renderer, DrawList::Pose& pose) {
  const Transform& transform = renderer.transform();
  const std::uint32_t version = transform.worldVersion();
  if (pose.known && pose.worldVersion == version && pose.size == renderer.size) return pose;
  pose.known = true;
  pose.worldVersion = version;
  pose.size = renderer.size;
  pose.model = transform.localToWorldMatrix() * glm::scale(glm::mat4(1.0f), renderer.size);
  const glm::mat3 linear(pose.model);
  const float determinant = glm::determinant(linear);
  pose.normals = std::fabs(determinant) > kFlatDeterminant ? glm::inverseTranspose(linear) : linear;
  pose.mirrored = determinant < 0.0f;
  pose.centre = glm::vec3(pose.model[3]);
  pose.radius = 0.5f * (glm::length(linear[0]) + glm::length(linear[1]) + glm::length(linear[2]));
  return pose;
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
  lightUniform_ = glGetUniformLocation(program_, "uLight");

  const BoxMesh box = MakeBox();
  glGenVertexArrays(1, &boxVao_);
  glGenBuffers(1, &boxVbo_);
  glGenBuffers(1, &boxIbo_);
  glGenBuffers(1, &instanceVbo_);
  glBindVertexArray(boxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, boxVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.vertices.size() * sizeof(float)),
               box.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(box.indices.size() * sizeof(std::uint16_t)),
               box.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(6 * sizeof(float));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(kMvpLocation + column);
    glVertexAttribDivisor(kMvpLocation + column, 1);
  }
  for (GLuint column = 0; column < 3; ++column) {
    glEnableVertexAttribArray(kNormalMatrixLocation + column);
    glVertexAttribDivisor(kNormalMatrixLocation + column, 1);
  }
  glEnableVertexAttribArray(kColorLocation);
  glVertexAttribDivisor(kColorLocation, 1);
  glBindVertexArray(0);
  return {};
}

GlRenderer::~GlRenderer() {
  overlay_.reset();  // before the context goes, like everything here
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (boxIbo_) glDeleteBuffers(1, &boxIbo_);
  if (boxVbo_) glDeleteBuffers(1, &boxVbo_);
  if (boxVao_) glDeleteVertexArrays(1, &boxVao_);
  if (program_) glDeleteProgram(program_);
}

void GlRenderer::RenderFrame(Engine& engine) {
  stats_ = {};
  glViewport(0, 0, Screen::width(), Screen::height());
  const Camera* camera = ScreenCamera();
  const Color clear = ClearColorOf(camera);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (camera) {
    Collect(*camera);
    Upload();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glUseProgram(program_);
    glBindVertexArray(boxVao_);
    glUniform3fv(lightUniform_, 1, glm::value_ptr(glm::normalize(kLightDirection)));
    glDisable(GL_BLEND);
    Draw(opaqueRuns_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    Draw(translucentRuns_);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (overlay_) overlay_->RenderFrame(engine);
}

void GlRenderer::Collect(const Camera& camera) {
  for (std::vector<Opaque>& facing : opaque_) facing.clear();
  translucent_.clear();
  translucentMirrored_.clear();

  // A plain vibration shakes the view; culling with the shaken view costs nothing visible.
  const glm::mat4 shaken = glm::translate(glm::mat4(1.0f), ScreenShake::Offset());
  const glm::mat4 viewProjection = camera.ProjectionMatrix() * shaken * camera.ViewMatrix();
  const std::array<glm::vec4, 6> planes = FrustumPlanes(viewProjection);
  // The colour of each material drawn, asked once a frame.
  std::vector<std::pair<const Material*, Color>>& colors = frameColors_;
  colors.clear();
  auto colorOf = [&colors](const Material* material) {
    for (const auto& [known, color] : colors)
      if (known == material) return color;
    const Color color = material ? material->color() : colors::kWhite;
    colors.emplace_back(material, color);
    return color;
  };

  for (DrawList::Entry& entry : DrawList::Scene().entries()) {
    const MeshRenderer* renderer = entry.renderer.get();
    if (!renderer || renderer->destroyPending() || !renderer->isActiveAndEnabled()) continue;
    const DrawList::Pose& pose = PoseOf(*renderer, entry.pose);
    if (OutsideView(planes, pose)) {
      ++stats_.culled;
      continue;
    }
    // The shared material, read only: asking for the renderer's own would make one.
    const Color color = colorOf(renderer->sharedMaterial().get());
    const Instance box{viewProjection * pose.model, pose.normals, color};
    if (color.a < 1.0f) {
      translucent_.push_back(box);
      translucentMirrored_.push_back(pose.mirrored);
    } else {
      // The box's centre is its origin, so its clip-space w is how far in front it stands.
      opaque_[pose.mirrored ? 1 : 0].push_back({box.mvp[3].w, box});
    }
    ++stats_.boxes;
  }
  for (std::vector<Opaque>& facing : opaque_)
    std::sort(facing.begin(), facing.end(),
              [](const Opaque& a, const Opaque& b) { return a.depth < b.depth; });
}

// Every box of the frame in one buffer, written once.
void GlRenderer::Upload() {
  staging_.clear();
  opaqueRuns_.clear();
  translucentRuns_.clear();
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    const std::vector<Opaque>& facing = opaque_[mirrored];
    if (facing.empty()) continue;
    opaqueRuns_.push_back({mirrored == 1, staging_.size(), facing.size()});
    for (const Opaque& opaque : facing) staging_.push_back(opaque.box);
  }
  for (std::size_t i = 0; i < translucent_.size(); ++i) {
    const bool mirrored = translucentMirrored_[i];
    if (translucentRuns_.empty() || translucentRuns_.back().mirrored != mirrored)
      translucentRuns_.push_back({mirrored, staging_.size(), 0});
    ++translucentRuns_.back().count;
    staging_.push_back(translucent_[i]);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (staging_.size() > instanceCapacity_) {
    instanceCapacity_ = std::max(staging_.size(), 2 * instanceCapacity_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                 nullptr, GL_STREAM_DRAW);
  }
  if (!staging_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)),
                    staging_.data());
}

void GlRenderer::Draw(const std::vector<Run>& runs) {
  constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (const Run& run : runs) {
    const std::size_t base = run.first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
      glVertexAttribPointer(kMvpLocation + column, 4, GL_FLOAT, GL_FALSE, kStride,
                            at(base + offsetof(Instance, mvp) + column * sizeof(glm::vec4)));
    for (GLuint column = 0; column < 3; ++column)
      glVertexAttribPointer(kNormalMatrixLocation + column, 3, GL_FLOAT, GL_FALSE, kStride,
                            at(base + offsetof(Instance, normals) + column * sizeof(glm::vec3)));
    glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, kStride,
                          at(base + offsetof(Instance, color)));
    // The view flips the scene's handedness (see Camera::ViewMatrix), so outward faces wind
    // clockwise on screen; a mirrored box turns that round once more.
    glFrontFace(run.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, kBoxIndexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(run.count));
    ++stats_.drawCalls;
  }
  glFrontFace(GL_CCW);
}

}  // namespace hr
