// SPDX-License-Identifier: MIT
#include "gameplay/FakeRunner.h"

#include "gameplay/MovementModes.h"
#include "gameplay/RunnerModes.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

// Drives the rival: while IsRun is set, each frame moves it along MoveDirection and counts the
// reaction clock down. Once the clock is below zero, OnFrame takes the mode in AimType. Mode
// changes here go through ChangeToType, and SetSillyClock decides how long the rival hesitates.
void FakeRunner::OnCreate() {
  if (!animator) animator = sceneObject().FindInChildren<hr::AnimationController>(true);
}

void FakeRunner::OnFrame() {
  if (!IsRun) return;
  transform().Translate(MoveDirection * hr::Time::frameTime() * Speed(), hr::Space::World);
  SillyClock -= hr::Time::frameTime();
  // The clock keeps falling below zero, so without a fresh SetSillyClock a new AimType is taken on
  // the next running frame.
  if (SillyClock < 0.0f && AimType != NowType) ChangeToType(AimType);
}

void FakeRunner::ChangeToType(WalkType type) {
  if (type == NowType) return;
  // If PoseBody gives no ratio, the rival keeps its previous speed.
  if (const std::optional<float> ratio = PoseBody(animator.get(), type)) SpeedRatio = *ratio;
  SetMode(*this, type, "rival");
}

void FakeRunner::SetSillyClock(float Difficulty) {
  const float r = hr::Random::Range(0.0f, 1.0f);
  // With Brain 0.3, BasicSillyTime 2 and Difficulty 1, a draw of 0.8 waits 1.0 s; a draw of 0.1
  // gives -0.4, so the switch comes on the next running frame.
  SillyClock = (r - Brain) * BasicSillyTime * Difficulty;
}

void FakeRunner::EnterLockedZone(WalkType Type) {
  // Unlike the player, the rival cannot be caught in the wrong mode inside the zone: it stops.
  if (Type != NowType) ChangeToType(WalkType::Idle);
  ::EnterLockedZone(*this, Type);
}

void FakeRunner::ExitLockedZone() {
  LeaveLockedZone(*this);
}

void FakeRunner::CheckChangeToDo() {
  if (AimType != NowType) ChangeToType(WalkType::Idle);
}

bool FakeRunner::IsDangerType(WalkType type) const {
  return IsDangerMode(type);
}

void FakeRunner::DoAnimator(const std::string& Trigger) {
  if (hr::AnimationController* a = animator.get()) a->Fire(Trigger);
}

void FakeRunner::Stop() {
  ChangeToType(WalkType::Idle);
}

void FakeRunner::ResetLevel() {
  ChangeToType(WalkType::Idle);
  SetHanging(bodyAnimator(), false);  // a run lost on a rope ends in the air
  // IsRun is left as it is: while it is off, OnFrame does not take this aim.
  AimType = WalkType::Run;
  MoveDirection = {1.0f, 0.0f, 0.0f};
  isInGame = true;
}

void FakeRunner::ArriveFinalLine() {
  ChangeToType(WalkType::Idle);
  isInGame = false;
  // With this off, OnFrame returns at once and AimType cannot pull the rival out of Idle.
  IsRun = false;
  NeedChange = false;
  if (TestControl* control = TestControl::Instance.get())
    if (hr::SceneObject* panel = control->LevelPassUI.get()) panel->SetActive(true);
}
