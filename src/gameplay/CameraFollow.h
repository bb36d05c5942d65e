// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

// Keeps this object at a fixed offset from a followed object.
class CameraFollow final : public hr::Behaviour<CameraFollow> {
 public:
  // The latest object to run Awake; empty before that and after that object is destroyed.
  static inline hr::Ref<CameraFollow> instance;

  // Added as it is, without the target's rotation, so it does not swing round when the target
  // turns.
  glm::vec3 offset{0.0f};

  void FollowMe(const hr::Ref<hr::GameObject>& transform);
  void StopFollow();
  bool isFollow(const hr::Ref<hr::GameObject>& transform) const;
  // Stays true after the target is gone until the next Update.
  bool following() const { return IsFollow; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void VisitRefs(const hr::RefVisitor& visit) override { visit(Follow); }

 private:
  hr::Ref<hr::GameObject> Follow;
  bool IsFollow = false;
};
