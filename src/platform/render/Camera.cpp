// SPDX-License-Identifier: MIT
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screen.h"

namespace hr {
namespace {

constexpr const char* kMainCameraTag = "MainCamera";

// Cameras that have woken, oldest first. Handles, so a camera torn down without detaching
// (an engine going away) simply reads empty.
std::vector<Ref<Camera>>& Registry() {
  static auto* cameras = new std::vector<Ref<Camera>>();  // outlives engines torn down at exit
  return *cameras;
}

std::vector<Camera*> LiveCameras() {
  std::vector<Camera*> live;
  for (const auto& ref : Registry())
    if (Camera* c = ref.get(); c && !c->destroyPending() && c->isEnabledAndShown())
      live.push_back(c);
  return live;
}

}  // namespace

Camera* Camera::main() {
  for (Camera* camera : LiveCameras())
    if (camera->sceneObject().CompareTag(kMainCameraTag)) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> cameras = LiveCameras();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

void Camera::OnAttach() {
  auto& registry = Registry();
  std::erase_if(registry, [](const Ref<Camera>& r) { return !r; });
  // Woken order can differ from creation order (a tree activated late); keep it by age.
  const auto at = std::find_if(registry.begin(), registry.end(), [&](const Ref<Camera>& r) {
    return r->creationOrder() > creationOrder();
  });
  registry.insert(at, Ref<Camera>(this));
}

void Camera::OnDetach() {
  std::erase_if(Registry(), [&](const Ref<Camera>& r) { return !r || r.get() == this; });
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& pose = transform();
  const glm::mat4 cameraToWorld =
      glm::translate(glm::mat4(1.0f), pose.position()) * glm::mat4_cast(pose.rotation());
  // The scene's forward is +z; the view space of the projection looks down -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
  return glm::perspective(glm::radians(fieldOfView), aspectRatio, nearClip, farClip);
}

float Camera::aspect() const {
  const int w = targetTexture ? targetTexture->width() : Screen::width();
  const int h = targetTexture ? targetTexture->height() : Screen::height();
  return h > 0 && w > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix() * view;
  const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(0.0f);
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -view.z};
}

Color Camera::ClearColor() const {
  const auto& sky = RenderSettings::skybox();
  if (clearFlags == CameraClearFlags::Skybox && sky) return sky->color();
  return backgroundColor;
}

}  // namespace hr
