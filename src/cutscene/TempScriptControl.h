// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

// An actor of a scripted scene: plays an animation state by name, walks in a straight line to
// a target, and switches itself off when it enters a volume tagged "end".
class TempScriptControl final : public hr::Behaviour<TempScriptControl> {
 public:
  static constexpr float kStandStill = 0.05f;  // world units: an offset this short is no walk
  static constexpr float kArrived = 0.05f;     // world units from the target that count as there
  static constexpr const char* kEndTag = "end";

  float MoveSpeed = 5.0f;  // world units per second

  // Plays the state on the first animator of this object or its children; empty plays nothing.
  void DoAnimator(const std::string& Act);
  // Starts a walk by `offset` from here, replacing any walk under way.
  void MoveTo(glm::vec3 offset);
  // Ends a walk where the actor stands.
  void StopWalk() { IsMoving = false; }

  bool isMoving() const { return IsMoving; }
  glm::vec3 moveTarget() const { return MoveTarget; }

  void OnFrame() override;  // walks
  void OnZoneEnter(hr::Collider& other) override;

 private:
  void FaceWalk();

  bool IsMoving = false;
  glm::vec3 MoveTarget{0.0f};
  glm::vec3 Dir{0.0f};  // unit direction of the walk
};
