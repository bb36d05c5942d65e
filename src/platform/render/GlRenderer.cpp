// SPDX-License-Identifier: MIT
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlApi.h"
#include "platform/render/GlDriver.h"
#include "platform/render/GlShader.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OccluderFade.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenShake.h"
#include "platform/render/ShapeMesh.h"

namespace hr {
namespace {

// Towards the sun, in world space: high, behind the camera's shoulder as it follows a run
// along +x, so that the faces the camera films are lit and the shadows fall ahead and away.
constexpr glm::vec3 kTowardsSun{-0.5f, 1.2f, 0.4f};
constexpr glm::vec3 kSunLight{0.98f, 0.93f, 0.84f};  // times the lit colour
constexpr float kSunStrength = 0.62f;
constexpr float kSkyAmbient = 0.5f;      // on faces looking straight up ...
constexpr float kGroundAmbient = 0.32f;  // ... and straight down
constexpr float kSkyTint = 0.25f;        // share of the sky's colour in the ambient light
// Overhead, the sky turns this much towards a deep blue from its colour at the horizon.
constexpr glm::vec3 kDeepSky{0.16f, 0.2f, 0.42f};
constexpr float kZenithShare = 0.5f;
// The square the shadow map covers: centred this far ahead of the subject, this far round.
constexpr float kShadowAhead = 9.0f;    // metres
constexpr float kShadowRadius = 16.0f;  // metres
constexpr float kShadowSlope = 1.5f;    // polygon offset of the depth pass: against acne
constexpr float kShadowUnits = 3.0f;
// Points of the picture (x right, y up, -1 to 1) kept clear in front of the subject besides the
// subject itself: the middle, where the run's messages show.
constexpr std::array<glm::vec2, 6> kClearMiddle{
    {{-0.2f, 0.1f}, {0.0f, 0.1f}, {0.2f, 0.1f}, {-0.2f, 0.4f}, {0.0f, 0.4f}, {0.2f, 0.4f}}};
// Bits of a mesh program's variant.
constexpr std::size_t kTexturedVariant = 1;
constexpr std::size_t kSmoothVariant = 2;
constexpr std::size_t kCutoutVariant = 4;  // only with a texture
constexpr float kCutoutAlpha = 0.5f;       // texels less opaque are left out
// Below this a shape is flat (a quad, a zero scale) and its normals cannot be inverted.
constexpr float kFlatDeterminant = 1e-12f;

// Mesh vertex attributes 0 to 2 (see GlMeshCache), then per shape: its model matrix (3 to 6),
// the matrix that turns its normals into world space (7 to 9), its colour (10) and its look
// (11: unlit flag, highlight strength).
constexpr GLuint kModelLocation = 3;
constexpr GLuint kNormalMatrixLocation = 7;
constexpr GLuint kColorLocation = 10;
constexpr GLuint kLookLocation = 11;

// llvmpipe shades every pixel in software, and what costs there is each value interpolated
// across a triangle and each instruction run per pixel. So the light is worked out at the
// vertices and folded into the colour there; a flat-faced shape (a box, a quad) lights evenly
// over each face and hands its light on without interpolating it at all (FLAT), a round one
// interpolates it, smooth. Without a shadow map nothing of the light is left to the pixel, so
// it arrives as one colour; with one, the sun's share waits for the shadow lookup (whose
// coordinates are linear in the position, so they interpolate exactly). The fog's amount is
// linear in the position too, before it is clamped: it is interpolated, and only clamped per
// pixel. A glowing shape gets its colour as its light, no sun and no fog.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aLook;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uForward;   // the camera's view direction
uniform vec3 uFogRange;  // start, 1 / (end - start), 1 for fog or 0
uniform vec3 uTowardsSun;
uniform vec3 uSun;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform mat4 uShadowViewProjection;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOW_MAP
out vec3 vShadow;
LIGHT out vec3 vDirect;
#endif
LIGHT out vec4 vColor;  // lit (without a shadow map, all of the light), and its alpha
out float vFog;         // before clamping
const float kNormalOffset = 0.05;  // metres along the normal before the shadow lookup
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(aNormalMatrix * aNormal);
  gl_Position = uViewProjection * world;
#ifdef TEXTURED
  vUv = aUv;
#endif
#ifdef SHADOW_MAP
  vShadow = (uShadowViewProjection * vec4(world.xyz + n * kNormalOffset, 1.0)).xyz;
  vDirect = vec3(0.0);
#endif
  if (aLook.x > 0.5) {
    vColor = aColor;
    vFog = 0.0;
    return;
  }
  vFog = uFogRange.z * (dot(world.xyz - uEye, uForward) - uFogRange.x) * uFogRange.y;
  float diffuse = max(dot(n, uTowardsSun), 0.0);
  vec3 ambient = aColor.rgb * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 direct = aColor.rgb * uSun * diffuse;
  if (aLook.y > 0.0 && diffuse > 0.0) {
    vec3 halfway = normalize(uTowardsSun + normalize(uEye - world.xyz));
    direct += uSun * (aLook.y * pow(max(dot(n, halfway), 0.0), 24.0));
  }
#ifdef SHADOW_MAP
  vColor = vec4(ambient, aColor.a);
  vDirect = direct;
#else
  vColor = vec4(ambient + direct, aColor.a);
#endif
}
)";

constexpr const char* kFragmentShader = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHADOW_MAP
in vec3 vShadow;
LIGHT in vec3 vDirect;
uniform sampler2DShadow uShadow;
#endif
LIGHT in vec4 vColor;
in float vFog;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
  vec4 color = vColor;
#ifdef SHADOW_MAP
  if (dot(vDirect, vDirect) > 0.0) {
    float edge = max(abs(vShadow.x), abs(vShadow.y));
    float lit = mix(texture(uShadow, vShadow * 0.5 + 0.5), 1.0, smoothstep(0.8, 1.0, edge));
    color.rgb += vDirect * lit;
  }
#endif
#ifdef TEXTURED
  vec4 texel = texture(uTexture, vUv);
#ifdef CUTOUT
  if (texel.a < CUTOUT) discard;
  texel.a = 1.0;
#endif
  color *= texel;
#endif
  oColor = vec4(mix(color.rgb, uFogColor, clamp(vFog, 0.0, 1.0)), color.a);
}
)";

constexpr const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kDepthFragmentShader = R"(
void main() {}
)";

// The sky above the horizon as a band of rows across the picture, on the far plane, each row in
// the colour of its height: the gradient is worked out per row on the CPU and interpolated, as
// a per-pixel sky costs llvmpipe more than the whole scene. Below the horizon the clear colour
// (the horizon's) shows.
constexpr const char* kSkyVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec3 aColor;
out vec3 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragmentShader = R"(
in vec3 vColor;
out vec4 oColor;
void main() {
  oColor = vec4(vColor, 1.0);
}
)";
constexpr int kSkyRows = 6;  // bands of the gradient between the horizon and the top edge

// The camera that draws to the screen: the main one, unless it draws into a texture.
const Camera* ScreenCamera() {
  const Camera* main = Camera::main();
  if (main && !main->targetTexture) return main;
  for (const Camera* camera : Camera::allCameras())
    if (!camera->targetTexture) return camera;
  return nullptr;
}

// The sky's colour at the horizon, if the camera shows the sky.
bool SkyColorOf(const Camera* camera, Color& color) {
  const auto& sky = RenderSettings::skybox();
  const bool toSky = !camera || camera->clearFlags == CameraClearFlags::Skybox;
  if (!toSky || !sky) return false;
  if (sky->HasColor("_Color")) {
    color = sky->GetColor("_Color");
    return true;
  }
  if (sky->HasColor("_SkyTint")) {
    color = sky->GetColor("_SkyTint");
    return true;
  }
  return false;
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

// Whether a shape lies wholly beyond `fogEnd` ahead of the camera.
bool BeyondFog(float fogEnd, const DrawList::Pose& pose, glm::vec3 eye, glm::vec3 forward) {
  return glm::dot(pose.centre - eye, forward) - pose.radius > fogEnd;
}

glm::mat3 NormalMatrix(const glm::mat4& model) {
  const glm::mat3 linear(model);
  return std::fabs(glm::determinant(linear)) > kFlatDeterminant ? glm::inverseTranspose(linear)
                                                                : linear;
}

// The renderer's pose as the draw needs it, made again only when its transform, shape or size
// moved.
const DrawList::Pose& PoseOf(const MeshRenderer& renderer, DrawList::Pose& pose) {
  const Transform& transform = renderer.transform();
  const std::uint32_t version = transform.worldVersion();
  if (pose.known && pose.worldVersion == version && pose.size == renderer.size &&
      pose.shape == renderer.shape)
    return pose;
  pose.known = true;
  pose.worldVersion = version;
  pose.shape = renderer.shape;
  pose.size = renderer.size;
  const glm::mat4 world = transform.localToWorldMatrix();
  pose.model = world * glm::scale(glm::mat4(1.0f), renderer.size);
  pose.mesh = ShapeMesh::MadeToSize(renderer.shape) ? world : pose.model;
  pose.normals = NormalMatrix(pose.mesh);
  const glm::mat3 linear(pose.model);
  pose.mirrored = glm::determinant(linear) < 0.0f;
  pose.centre = glm::vec3(pose.model[3]);
  pose.radius = 0.5f * (glm::length(linear[0]) + glm::length(linear[1]) + glm::length(linear[2]));
  return pose;
}

bool InTreeOf(const Transform& transform, const std::vector<const Transform*>& roots) {
  for (const Transform* at = &transform; at; at = at->parent())
    if (std::find(roots.begin(), roots.end(), at) != roots.end()) return true;
  return false;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error, Shadows shadows) {
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  renderer->shadows_ =
      shadows == Shadows::Map || (shadows == Shadows::ForDriver && !GlDriver::Software());
  renderer->handsOnEarly_ = GlDriver::Software();
  error = renderer->Build();
  if (!error.empty()) return nullptr;
  return renderer;
}

std::string GlRenderer::LinkMeshProgram(std::size_t variant) {
  MeshProgram& program = programs_[variant];
  program.tried = true;
  const bool textured = (variant & kTexturedVariant) != 0;
  const bool smooth = (variant & kSmoothVariant) != 0;
  const bool cutout = (variant & kCutoutVariant) != 0;
  const std::string prelude =
      std::string(textured ? "#define TEXTURED 1\n" : "") +
      (cutout ? "#define CUTOUT " + std::to_string(kCutoutAlpha) + "\n" : std::string()) +
      (shadows_ ? "#define SHADOW_MAP 1\n" : "") +
      (smooth ? "#define LIGHT smooth\n" : "#define LIGHT flat\n");
  const std::string name = std::string(smooth ? "smooth" : "flat") + (textured ? " textured" : "") +
                           (cutout ? " cutout" : "") + " mesh";
  std::string error;
  program.id = GlShader::Link((prelude + kVertexShader).c_str(),
                              (prelude + kFragmentShader).c_str(), name.c_str(), error);
  if (!program.id) return error;
  const auto uniform = [&program](const char* name) {
    return glGetUniformLocation(program.id, name);
  };
  program.viewProjection = uniform("uViewProjection");
  program.eye = uniform("uEye");
  program.forward = uniform("uForward");
  program.towardsSun = uniform("uTowardsSun");
  program.sun = uniform("uSun");
  program.skyAmbient = uniform("uSkyAmbient");
  program.groundAmbient = uniform("uGroundAmbient");
  program.fogColor = uniform("uFogColor");
  program.fogRange = uniform("uFogRange");
  program.texture = uniform("uTexture");
  program.shadow = uniform("uShadow");
  program.shadowViewProjection = uniform("uShadowViewProjection");
  return {};
}

// Before the frame's uniforms are set, so that a program linked now gets them too. One the
// driver refuses is told once; its shapes are left out.
void GlRenderer::LinkProgramsOf(const std::vector<Batch>& batches) {
  for (const Batch& batch : batches) {
    const std::size_t variant = VariantOf(batch.key);
    if (programs_[variant].tried) continue;
    if (std::string error = LinkMeshProgram(variant); !error.empty()) Debug::Log(error);
  }
}

std::string GlRenderer::Build() {
  std::string error;
  // The plain program now, so that a shader the driver refuses is told at the start; the other
  // variants share its source and are linked when a frame first draws with them: each costs a
  // software rasteriser a compile and a megabyte or more that it keeps, and not every level
  // draws every kind.
  error = LinkMeshProgram(0);
  if (!error.empty()) return error;

  // Only a renderer that draws the sun's shadow map draws depth alone: on a software rasteriser
  // the program would only lengthen the start.
  if (shadows_) {
    depthProgram_ = GlShader::Link(kDepthVertexShader, kDepthFragmentShader, "shadow depth", error);
    if (!depthProgram_) return error;
    depthViewProjection_ = glGetUniformLocation(depthProgram_, "uViewProjection");
  }

  skyProgram_ = GlShader::Link(kSkyVertexShader, kSkyFragmentShader, "sky", error);
  if (!skyProgram_) return error;
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &skyVbo_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(2 * (kSkyRows + 1) * sizeof(SkyVertex)),
               nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SkyVertex),
                        reinterpret_cast<const void*>(offsetof(SkyVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SkyVertex),
                        reinterpret_cast<const void*>(offsetof(SkyVertex, color)));
  glBindVertexArray(0);

  glGenBuffers(1, &instanceVbo_);
  if (std::string particleError = particles_.Build(); !particleError.empty()) return particleError;
  // Without a shadow map the scene is still drawn, only without shadows.
  if (shadows_)
    if (std::string shadowError = shadowMap_.Build(kShadowMapSize); !shadowError.empty())
      return shadowError;
  return {};
}

GlRenderer::~GlRenderer() {
  overlay_.reset();  // before the context goes, like everything here
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
  if (depthProgram_) glDeleteProgram(depthProgram_);
  for (const MeshProgram& program : programs_)
    if (program.id) glDeleteProgram(program.id);
}

void GlRenderer::RenderFrame(Engine& engine) {
  engine.looks().Settle();
  stats_ = {};
  shapesSinceFlush_ = 0;
  // The caller's target (the window, or a framebuffer a screenshot reads), bound again after
  // the shadow pass.
  GLint drawTarget = 0;
  GLint readTarget = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawTarget);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readTarget);
  textures_.DropStale();
  meshes_.Trim();
  glDepthMask(GL_TRUE);

  const Camera* camera = ScreenCamera();
  Color sky = camera ? camera->backgroundColor : colors::kBlack;
  const bool showsSky = SkyColorOf(camera, sky);
  glm::mat4 viewProjection(1.0f);
  glm::vec3 eye(0.0f);
  if (camera) {
    // A plain vibration shakes the view; culling with the shaken view costs nothing visible.
    const glm::mat4 shaken = glm::translate(glm::mat4(1.0f), ScreenShake::Offset());
    viewProjection = camera->ProjectionMatrix() * shaken * camera->ViewMatrix();
    eye = camera->transform().position();
    Collect(*camera, viewProjection, eye, showsSky);
    Upload();
    DrawShadows();
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawTarget));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readTarget));
  glViewport(0, 0, Screen::width(), Screen::height());
  // Under the sky's horizon, where nothing is drawn, lies what the fog hides: its colour, as
  // the sky's band starts from it (see DrawSky) and shapes beyond its end are left out.
  const RenderSettings::Fog& fog = RenderSettings::fog();
  const Color clear =
      showsSky && fog.enabled ? Color(fog.color.r, fog.color.g, fog.color.b, sky.a) : sky;
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const float fogSpan = std::max(fog.end - fog.start, 1e-3f);
    const glm::vec3 tint = glm::mix(glm::vec3(1.0f), glm::vec3(sky), kSkyTint);
    const glm::vec3 forward = camera->transform().forward();
    LinkProgramsOf(opaqueBatches_);
    LinkProgramsOf(blendedBatches_);
    for (const MeshProgram& program : programs_) {
      if (!program.id) continue;
      glUseProgram(program.id);
      glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
      glUniform3fv(program.eye, 1, glm::value_ptr(eye));
      glUniform3fv(program.forward, 1, glm::value_ptr(forward));
      glUniform3fv(program.towardsSun, 1, glm::value_ptr(glm::normalize(kTowardsSun)));
      glUniform3fv(program.sun, 1, glm::value_ptr(kSunLight * kSunStrength));
      glUniform3fv(program.skyAmbient, 1, glm::value_ptr(tint * kSkyAmbient));
      glUniform3fv(program.groundAmbient, 1, glm::value_ptr(tint * kGroundAmbient));
      glUniform3f(program.fogColor, fog.color.r, fog.color.g, fog.color.b);
      glUniform3f(program.fogRange, fog.start, 1.0f / fogSpan, fog.enabled ? 1.0f : 0.0f);
      glUniform1i(program.texture, 0);
      glUniform1i(program.shadow, 1);
      glUniformMatrix4fv(program.shadowViewProjection, 1, GL_FALSE,
                         glm::value_ptr(shadowMap_.viewProjection()));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_ ? shadowMap_.texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    DrawBatches(opaqueBatches_, false);
    if (showsSky) DrawSky(*camera, viewProjection, eye);
    HandOnDrawn();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!blendedBatches_.empty()) {
      glDepthMask(GL_FALSE);
      DrawBatches(blendedBatches_, false);
      glDepthMask(GL_TRUE);
    }
    const glm::mat4 view = camera->ViewMatrix();
    const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
    const glm::vec3 up(view[0][1], view[1][1], view[2][1]);
    stats_.particles = particles_.Draw(viewProjection, eye, right, up, !shadows_);
    if (stats_.particles > 0) ++stats_.drawCalls;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (overlay_) overlay_->RenderFrame(engine);
}

void GlRenderer::Collect(const Camera& camera, const glm::mat4& viewProjection, glm::vec3 eye,
                         bool showsSky) {
  opaque_.clear();
  castersOnly_.clear();
  blended_.clear();
  const std::array<glm::vec4, 6> planes = FrustumPlanes(viewProjection);
  const glm::vec3 forward = camera.transform().forward();
  // Wholly beyond the fog's end a lit shape shows in the fog's colour alone, which is the sky's
  // at the horizon (see DrawSky): against the sky it would cost its vertices and pixels for
  // nothing. A glowing shape takes no fog, and a solid background is not the fog's colour.
  const RenderSettings::Fog& fog = RenderSettings::fog();
  const float fogEnd = fog.enabled && showsSky ? fog.end : std::numeric_limits<float>::infinity();

  // What the camera keeps in sight, and the sun's view fitted round the first of them.
  sightTargets_.clear();
  silhouettes_.clear();
  std::vector<const Transform*> subjects;
  for (const Ref<SceneObject>& kept : camera.keepInSight)
    if (const SceneObject* object = kept.get(); object && object->isShown()) {
      subjects.push_back(&object->transform());
      const glm::vec3 middle =
          object->transform().position() + glm::vec3(0.0f, camera.keepSize.y / 2.0f, 0.0f);
      sightTargets_.push_back(middle);
      silhouettes_.push_back(OccluderFade::SilhouetteOf(
          glm::scale(glm::translate(glm::mat4(1.0f), middle), camera.keepSize), viewProjection));
    }
  // The middle of the picture at the first subject's depth, where the game puts what it says.
  if (!subjects.empty()) {
    const float depth = glm::dot(sightTargets_.front() - eye, forward);
    const float tall = std::tan(glm::radians(camera.fieldOfView) / 2.0f) * depth;
    const float wide = tall * camera.aspect();
    const glm::vec3 right = camera.transform().right();
    const glm::vec3 up = camera.transform().up();
    for (const glm::vec2 at : kClearMiddle)
      sightTargets_.push_back(eye + forward * depth + right * (at.x * wide) + up * (at.y * tall));
  }
  const glm::vec3 ground = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z) + glm::vec3(1e-6f));
  const glm::vec3 focus =
      (subjects.empty() ? eye + forward * kShadowAhead : subjects.front()->position()) +
      ground * kShadowAhead;
  shadowMap_.Fit(glm::normalize(kTowardsSun), focus, kShadowRadius);
  const std::array<glm::vec4, 6> sunPlanes = FrustumPlanes(shadowMap_.viewProjection());
  // By the time since this renderer last drew, not by frames: a second picture of one frame
  // fades nothing further, and a renderer that draws now and then (a screenshot's) shows the
  // fades as they stand by now; its first picture shows them settled.
  const double now = Time::rawTime();
  const bool first = fadedAt_ < 0.0 || now < fadedAt_;
  const float fadeStep =
      first ? OccluderFade::kFadeSeconds : static_cast<float>(std::min(now - fadedAt_, 1.0));
  fadedAt_ = now;

  // The look of each material drawn, worked out once a frame.
  frameSurfaces_.clear();
  auto surfaceOf = [this](const Material* material) {
    for (const auto& [known, surface] : frameSurfaces_)
      if (known == material) return surface;
    const MaterialSurface surface = MaterialSurface::Of(material);
    frameSurfaces_.emplace_back(material, surface);
    return surface;
  };

  for (DrawList::Entry& entry : DrawList::Scene().entries()) {
    const MeshRenderer* renderer = entry.renderer.get();
    if (!renderer || renderer->destroyPending() || !renderer->isEnabledAndShown()) continue;
    const DrawList::Pose& pose = PoseOf(*renderer, entry.pose);
    // The shared material, read only: asking for the renderer's own would make one.
    const Material* material = renderer->sharedMaterial().get();
    const MaterialSurface surface = surfaceOf(material);
    const bool inView =
        !OutsideView(planes, pose) && (surface.unlit || !BeyondFog(fogEnd, pose, eye, forward));
    const bool casts =
        shadows_ && !surface.unlit && !surface.blended && !OutsideView(sunPlanes, pose);
    if (!inView && !casts) {
      ++stats_.culled;
      continue;
    }
    const bool smooth = renderer->shape != MeshShape::Box && renderer->shape != MeshShape::Quad;
    const unsigned texture = material ? textures_.Get(material->mainTexture()) : 0u;
    const BatchKey key{&meshes_.Get(renderer->shape, renderer->size),
                       texture,
                       pose.mirrored,
                       surface.unlit,
                       smooth,
                       surface.cutout && texture != 0};
    Instance instance{pose.mesh, pose.normals, surface.color,
                      glm::vec4(surface.unlit ? 1.0f : 0.0f, surface.specular, 0.0f, 0.0f)};
    if (!inView) {
      ++stats_.culled;
      castersOnly_.push_back({key, 0.0f, instance});
      continue;
    }
    const float depth = glm::dot(pose.centre - eye, forward);
    const auto covers = [&] {
      for (const OccluderFade::Silhouette& subject : silhouettes_)
        if (depth - pose.radius < subject.nearest &&
            OccluderFade::Covers(pose.model, viewProjection, subject))
          return true;
      return false;
    };
    const bool hides =
        !sightTargets_.empty() &&
        (OccluderFade::Hides(pose.model, pose.centre, pose.radius, eye, sightTargets_) ||
         covers()) &&
        !InTreeOf(renderer->transform(), subjects);
    entry.opacity = OccluderFade::Step(entry.opacity, hides, fadeStep);
    ++stats_.drawn;
    if (entry.opacity < 1.0f) {
      ++stats_.faded;
      // Still there for the sun.
      if (casts) castersOnly_.push_back({key, depth, instance});
      instance.color.a *= entry.opacity;
    }
    if (instance.color.a < 1.0f) {
      blended_.push_back({key, depth, instance});
    } else {
      opaque_.push_back({key, depth, instance});
    }
  }
}

// Every shape of the frame in one buffer, written once: the opaque batches, the casters out of
// view, then the blended ones farthest first.
void GlRenderer::Upload() {
  const auto byBatch = [](const Item& a, const Item& b) {
    const auto order = [](const BatchKey& k) {
      return std::make_tuple(k.texture, k.smooth, k.cutout,
                             reinterpret_cast<std::uintptr_t>(k.mesh), k.mirrored, k.unlit);
    };
    if (!(a.key == b.key)) return order(a.key) < order(b.key);
    return a.depth < b.depth;
  };
  std::sort(opaque_.begin(), opaque_.end(), byBatch);
  std::sort(castersOnly_.begin(), castersOnly_.end(), byBatch);
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const Item& a, const Item& b) { return a.depth > b.depth; });
  staging_.clear();
  const auto fill = [this](const std::vector<Item>& items, std::vector<Batch>& batches) {
    batches.clear();
    for (const Item& item : items) {
      if (batches.empty() || !(batches.back().key == item.key))
        batches.push_back({item.key, staging_.size(), 0});
      ++batches.back().count;
      staging_.push_back(item.instance);
    }
  };
  fill(opaque_, opaqueBatches_);
  fill(castersOnly_, casterBatches_);
  fill(blended_, blendedBatches_);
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

void GlRenderer::DrawShadows() {
  if (!shadows_) return;
  shadowMap_.BeginPass();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kShadowSlope, kShadowUnits);
  glUseProgram(depthProgram_);
  glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE,
                     glm::value_ptr(shadowMap_.viewProjection()));
  for (const std::vector<Batch>* batches : {&opaqueBatches_, &casterBatches_}) {
    for (const Batch& batch : *batches) {
      if (batch.key.unlit) continue;
      stats_.shadowCasters += static_cast<int>(batch.count);
    }
    DrawBatches(*batches, true);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// The sun's view keeps the scene's handedness, the camera's flips it (see Camera::ViewMatrix):
// outward faces wind anticlockwise in the one and clockwise in the other, and a mirrored shape
// turns that round once more.
void GlRenderer::DrawBatches(const std::vector<Batch>& batches, bool sunView) {
  constexpr auto kStride = static_cast<GLsizei>(sizeof(Instance));
  const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
  unsigned boundTexture = ~0u;
  unsigned boundProgram = sunView ? depthProgram_ : 0u;
  for (const Batch& batch : batches) {
    if (sunView && batch.key.unlit) continue;
    if (!sunView) {
      const unsigned program = programs_[VariantOf(batch.key)].id;
      if (!program) continue;  // its program would not link, which was told
      if (program != boundProgram) glUseProgram(boundProgram = program);
      if (batch.key.texture != boundTexture)
        glBindTexture(GL_TEXTURE_2D, boundTexture = batch.key.texture);
    }
    glBindVertexArray(batch.key.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const std::size_t base = batch.first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      glEnableVertexAttribArray(kModelLocation + column);
      glVertexAttribDivisor(kModelLocation + column, 1);
      glVertexAttribPointer(kModelLocation + column, 4, GL_FLOAT, GL_FALSE, kStride,
                            at(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    }
    for (GLuint column = 0; column < 3; ++column) {
      glEnableVertexAttribArray(kNormalMatrixLocation + column);
      glVertexAttribDivisor(kNormalMatrixLocation + column, 1);
      glVertexAttribPointer(kNormalMatrixLocation + column, 3, GL_FLOAT, GL_FALSE, kStride,
                            at(base + offsetof(Instance, normals) + column * sizeof(glm::vec3)));
    }
    glEnableVertexAttribArray(kColorLocation);
    glVertexAttribDivisor(kColorLocation, 1);
    glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, kStride,
                          at(base + offsetof(Instance, color)));
    glEnableVertexAttribArray(kLookLocation);
    glVertexAttribDivisor(kLookLocation, 1);
    glVertexAttribPointer(kLookLocation, 4, GL_FLOAT, GL_FALSE, kStride,
                          at(base + offsetof(Instance, look)));
    glFrontFace(batch.key.mirrored == sunView ? GL_CW : GL_CCW);
    glDrawElementsInstanced(GL_TRIANGLES, batch.key.mesh->count, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(batch.count));
    shapesSinceFlush_ += batch.count;
    if (handsOnEarly_ && shapesSinceFlush_ >= kShapesPerFlush) HandOnDrawn();
    ++stats_.drawCalls;
  }
  glFrontFace(GL_CCW);
}

// A software rasteriser only starts on what it was given at a flush, and the thread that feeds
// it waits meanwhile: handed the bulk of the opaque shapes, and then the rest of them with the
// sky, its threads fill those while this one goes on with the translucent shapes and the UI.
void GlRenderer::HandOnDrawn() {
  if (handsOnEarly_) glFlush();
  shapesSinceFlush_ = 0;
}

std::size_t GlRenderer::VariantOf(const BatchKey& key) {
  return (key.texture ? kTexturedVariant : 0) | (key.smooth ? kSmoothVariant : 0) |
         (key.cutout ? kCutoutVariant : 0);
}

// Only where the scene left the far plane: no pixel is shaded twice.
void GlRenderer::DrawSky(const Camera& camera, const glm::mat4& viewProjection, glm::vec3 eye) {
  Color horizon(0.0f);
  SkyColorOf(&camera, horizon);
  const RenderSettings::Fog& fog = RenderSettings::fog();
  // The far track melts into the sky where the fog meets it.
  if (fog.enabled) horizon = fog.color;
  const glm::vec3 zenith = glm::mix(glm::vec3(horizon), kDeepSky, kZenithShare);
  const glm::mat4 inverse = glm::inverse(viewProjection);
  // How high above the horizon the view ray through the picture's middle column at y looks.
  const auto elevation = [&](float y) {
    const glm::vec4 far = inverse * glm::vec4(0.0f, y, 1.0f, 1.0f);
    return glm::normalize(glm::vec3(far) / far.w - eye).y;
  };
  // The horizon's row: where the elevation crosses zero, found by halving.
  float low = -1.0f;
  float high = 1.0f;
  if (elevation(high) <= 0.0f) return;  // looking down: no sky in the picture
  if (elevation(low) < 0.0f)
    for (int step = 0; step < 20; ++step) {
      const float middle = 0.5f * (low + high);
      (elevation(middle) < 0.0f ? low : high) = middle;
    }
  std::array<SkyVertex, 2 * (kSkyRows + 1)> band{};
  for (int row = 0; row <= kSkyRows; ++row) {
    const float y = low + (1.0f - low) * static_cast<float>(row) / kSkyRows;
    const float t = glm::smoothstep(0.0f, 0.4f, std::max(elevation(y), 0.0f));
    const glm::vec3 color = glm::mix(glm::vec3(horizon), zenith, t);
    band[2 * row] = {{-1.0f, y}, color};
    band[2 * row + 1] = {{1.0f, y}, color};
  }
  glUseProgram(skyProgram_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(band), band.data());
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(band.size()));
  ++stats_.drawCalls;
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace hr
