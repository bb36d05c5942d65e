// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

// Keeps this object at a fixed offset from a followed object.
class CameraFollow final : public hr::Behaviour<CameraFollow> {
 public:
  // The latest one created takes this place; on destruction it is cleared only by the one it
  // names.
  static inline hr::Ref<CameraFollow> instance;

  // Added as it is, so it does not turn with the followed object.
  glm::vec3 offset{0.0f};

  void FollowMe(const hr::Ref<hr::SceneObject>& transform);
  void StopFollow();
  // Compares the stored reference only; the following flag is not consulted.
  bool isFollow(const hr::Ref<hr::SceneObject>& transform) const;
  bool following() const { return IsFollow; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override { visit(Follow); }

 private:
  // Set and reset together with IsFollow.
  hr::Ref<hr::SceneObject> Follow;
  bool IsFollow = false;
};
