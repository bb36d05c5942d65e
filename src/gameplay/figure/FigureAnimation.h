// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include <glm/glm.hpp>

#include "gameplay/figure/FigurePose.h"
#include "gameplay/figure/FigureState.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

// Plays a figure's animations from its animation controller: the controller's state picks the
// clip, its time in that state drives it, and a change of state blends from the pose shown to
// the new clip over a short time. It only turns and moves the figure's joints, beneath the
// object that the controller turns, so that nothing the run measures ever moves.
//
// Every frame it only keeps the clip's clock and the blend; the pose itself is worked out, and
// the joints turned, when someone looks (see hr::LookList), from what was kept: the same pose
// that a frame-by-frame figure would show at that moment.
class FigureAnimation final : public hr::Behaviour<FigureAnimation> {
 public:
  static constexpr float kBlendSeconds = 0.2f;  // scaled seconds from one clip to the next

  hr::Ref<hr::AnimationController> animator;
  // The joint objects in the order of FigureJoint.
  std::array<hr::Ref<hr::SceneObject>, FigurePose::kJointCount> joints;
  glm::vec3 hipsRest{0.0f};  // the hips joint's own place, which the pose offsets

  FigureState state() const { return state_; }
  const FigurePose& pose() const;
  // 1 once the pose is all the current clip's.
  float blendWeight() const { return weight_; }

  // Puts the joints in `pose` at once, as a figure without a controller stands.
  void Apply(const FigurePose& pose);

  void OnFirstFrame() override;  // joins the engine's looks
  void OnFrame() override;  // after the controller's own step, which comes earlier on the object
  void OnSettleLook() override;  // turns the joints to the pose shown
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  FigureState state_ = FigureState::Idle;
  void PutOnJoints(const FigurePose& pose);

  FigurePose from_;
  mutable FigurePose shown_;
  float blendTime_ = 0.0f;
  float weight_ = 1.0f;
  float lastStateTime_ = 0.0f;
  float clipTime_ = 0.0f;  // into the clip of the pose shown
  bool playing_ = false;
  mutable bool shownBehind_ = false;  // shown_ is still to be worked out from the clip
  bool jointsBehind_ = false;         // the joints still hold an older pose
};
