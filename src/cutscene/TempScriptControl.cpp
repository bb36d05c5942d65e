// SPDX-License-Identifier: MIT
#include "cutscene/TempScriptControl.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/AnimationController.h"
#include "platform/engine/Collider.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr float kUpright = 0.9999f;  // |cos| beyond which a direction is taken as vertical

}  // namespace

void TempScriptControl::DoAnimator(const std::string& Act) {
  if (Act.empty()) return;
  if (hr::AnimationController* animator = sceneObject().FindInChildren<hr::AnimationController>())
    animator->Play(Act);
}

void TempScriptControl::MoveTo(glm::vec3 offset) {
  if (!(glm::length(offset) > kStandStill)) return;
  Dir = glm::normalize(offset);
  MoveTarget = transform().position() + offset;
  IsMoving = true;
  // A cast member stands with its body off (see CutSceneBuilder); walking, it must meet the
  // "end" volumes.
  if (hr::Collider* body = sceneObject().Get<hr::Collider>(); body && body->isBody)
    body->setEnabled(true);
}

void TempScriptControl::OnFrame() {
  if (!IsMoving) return;
  hr::Transform& pose = transform();
  const float step = MoveSpeed * hr::Time::frameTime();
  // A long frame must not carry the actor past its target, from where it would walk on for good.
  if (step >= glm::distance(pose.position(), MoveTarget))
    pose.setPosition(MoveTarget);
  else
    pose.Translate(Dir * step, hr::Space::World);
  FaceWalk();
  if (glm::distance(pose.position(), MoveTarget) < kArrived) {
    pose.setPosition(MoveTarget);
    IsMoving = false;
  }
}

// Forward along the walk, staying upright; a walk straight up or down can only tip over.
void TempScriptControl::FaceWalk() {
  const bool vertical = std::abs(glm::dot(Dir, kUp)) > kUpright;
  transform().setRotation(vertical ? glm::rotation(glm::vec3(0.0f, 0.0f, 1.0f), Dir)
                                   : glm::quatLookAtLH(Dir, kUp));
}

void TempScriptControl::OnZoneEnter(hr::Collider& other) {
  if (other.sceneObject().CompareTag(kEndTag)) sceneObject().SetActive(false);
}
