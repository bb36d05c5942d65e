// SPDX-License-Identifier: MIT
#include "gameplay/figure/FigureAnimation.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/figure/FigurePoses.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace {

constexpr const char* kOnGround = "OnGround";

// The controller says "off the ground" only once a rope took the feet off it; a figure that
// was never told stands.
bool OnGround(const hr::AnimationController& animator) {
  const auto& bools = animator.bools();
  const auto it = bools.find(kOnGround);
  return it == bools.end() || it->second;
}

// A joint's Euler angles as the turn the transform keeps: z, then x, then y, as
// Transform::FromEuler turns them, in one product written out, with one sine and cosine per
// angle and no cache to miss (twenty-two joints a frame would only thrash FromEuler's).
glm::quat JointTurn(glm::vec3 degrees) {
  const glm::vec3 half = glm::radians(degrees) * 0.5f;
  const float cx = std::cos(half.x), sx = std::sin(half.x);
  const float cy = std::cos(half.y), sy = std::sin(half.y);
  const float cz = std::cos(half.z), sz = std::sin(half.z);
  return {cx * cy * cz + sx * sy * sz, sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz,
          cx * cy * sz - sx * sy * cz};
}

// Eases in and out, so that a blend neither jerks off nor lands with a bump.
float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void FigureAnimation::OnFirstFrame() {
  engine().looks().Add(*this);
}

void FigureAnimation::OnFrame() {
  const hr::AnimationController* controller = animator.get();
  if (!controller) return;
  const float dt = hr::Time::frameTime();
  const FigureState next = FigurePoses::StateOf(controller->currentState(), OnGround(*controller));
  const float clipTime = controller->stateTime();
  // A state played again from its start is a change too: its clip jumps back to the start.
  const bool changed = !playing_ || next != state_ || clipTime < lastStateTime_;
  lastStateTime_ = clipTime;
  if (changed) {
    from_ = pose();
    weight_ = playing_ ? 0.0f : 1.0f;
    blendTime_ = 0.0f;
    state_ = next;
    playing_ = true;
  } else if (dt <= 0.0f && weight_ >= 1.0f) {
    return;  // stood still (paused): the pose is the one already shown
  }
  if (weight_ < 1.0f) {
    blendTime_ += dt;
    weight_ = blendTime_ >= kBlendSeconds ? 1.0f : blendTime_ / kBlendSeconds;
  }
  clipTime_ = clipTime;
  shownBehind_ = true;
  jointsBehind_ = true;
}

const FigurePose& FigureAnimation::pose() const {
  if (shownBehind_) {
    const FigurePose target = FigurePoses::Sample(state_, clipTime_);
    shown_ = weight_ >= 1.0f ? target : FigurePose::Mix(from_, target, Smooth(weight_));
    shownBehind_ = false;
  }
  return shown_;
}

void FigureAnimation::OnSettleLook() {
  if (jointsBehind_) PutOnJoints(pose());
}

void FigureAnimation::Apply(const FigurePose& pose) {
  shown_ = pose;
  shownBehind_ = false;
  PutOnJoints(pose);
}

void FigureAnimation::PutOnJoints(const FigurePose& pose) {
  jointsBehind_ = false;
  for (std::size_t i = 0; i < joints.size(); ++i) {
    hr::SceneObject* joint = joints[i].get();
    if (!joint) continue;
    hr::Transform& t = joint->transform();
    t.setLocalRotation(JointTurn(pose.angles[i]));
    if (i == static_cast<std::size_t>(FigureJoint::Hips))
      t.setLocalPosition(hipsRest + pose.hipsOffset);
  }
}

void FigureAnimation::VisitRefs(const hr::RefVisitor& visit) {
  visit(animator);
  for (auto& joint : joints) visit(joint);
}
