// SPDX-License-Identifier: MIT
#include "gameplay/figure/FigureAnimation.h"

#include "gameplay/figure/FigurePoses.h"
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

// Eases in and out, so that a blend neither jerks off nor lands with a bump.
float Smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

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
    from_ = shown_;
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
  const FigurePose target = FigurePoses::Sample(state_, clipTime);
  Apply(weight_ >= 1.0f ? target : FigurePose::Mix(from_, target, Smooth(weight_)));
}

void FigureAnimation::Apply(const FigurePose& pose) {
  shown_ = pose;
  for (std::size_t i = 0; i < joints.size(); ++i) {
    hr::SceneObject* joint = joints[i].get();
    if (!joint) continue;
    hr::Transform& t = joint->transform();
    t.setLocalRotation(hr::Transform::FromEuler(pose.angles[i]));
    if (i == static_cast<std::size_t>(FigureJoint::Hips))
      t.setLocalPosition(hipsRest + pose.hipsOffset);
  }
}

void FigureAnimation::VisitRefs(const hr::RefVisitor& visit) {
  visit(animator);
  for (auto& joint : joints) visit(joint);
}
