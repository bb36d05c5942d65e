// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hr {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor };

// A perspective view from its object's pose, looking along the object's forward (+z) with
// +x to the right of the picture and +y up.
class Camera final : public Behaviour<Camera> {
 public:
  float fieldOfView = 60.0f;  // degrees, vertical
  float nearClip = 0.1f;      // metres
  float farClip = 500.0f;     // metres
  float depth = 0.0f;         // cameras render in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.1f, 0.1f, 0.15f, 1.0f};
  std::shared_ptr<RenderTexture> targetTexture;  // none: the screen
  // What this camera must keep in view: each object as a box of `keepSize` standing on its
  // origin. A shape wholly nearer that covers one in the picture, or that stands between the
  // camera and the middle of one, or the middle of the picture in front of the first, or right
  // in front of the lens, is drawn see-through; the objects' own shapes never are (see
  // OccluderFade).
  std::vector<Ref<SceneObject>> keepInSight;
  glm::vec3 keepSize{0.6f, 1.8f, 0.6f};  // metres

  // The first (oldest) active, enabled camera on an object tagged "MainCamera", or nullptr.
  static Camera* main();
  // Every camera that is active and enabled, in render order (depth, then age).
  static std::vector<Camera*> allCameras();

  // World to view space; view space looks down -z, as OpenGL expects.
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  glm::mat4 ProjectionMatrix() const { return ProjectionMatrix(aspect()); }
  // Width over height of the target texture, or of the screen.
  float aspect() const;
  // x and y from 0 (left, bottom) to 1 (right, top); z is the distance in front, in metres.
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  // What the picture shows where nothing is drawn: the sky's colour or the background.
  Color ClearColor() const;

  void OnAttach() override;  // joins the camera list when it first wakes
  void OnDetach() override;  // ... and leaves it when destroyed
};

}  // namespace hr
