// SPDX-License-Identifier: MIT
#include "gameplay/FakeRunner.h"

#include "gameplay/MovementModes.h"
#include "gameplay/RunSignals.h"
#include "gameplay/TestControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

void FakeRunner::Awake() {
  if (!animator) animator = gameObject().GetComponentInChildren<hr::Animator>(true);
}

void FakeRunner::Update() {
  if (!IsRun) return;
  transform().Translate(MoveDirection * hr::Time::deltaTime() * Speed(), hr::Space::World);
  SillyClock -= hr::Time::deltaTime();
  if (SillyClock < 0.0f && AimType != NowType) ChangeToType(AimType);
}

void FakeRunner::ChangeToType(WalkType type) {
  if (type == NowType) return;
  if (const auto mode = FindMovementMode(type)) {
    DoAnimator(std::string(mode->trigger));
    if (hr::Animator* a = animator.get())
      a->transform().setLocalEulerAngles({0.0f, mode->bodyTurnDegrees, 0.0f});
    SpeedRatio = mode->speedRatio;
  }
  const WalkType from = NowType;
  NowType = type;
  RunSignals::modeChanged.Emit("rival", from, type);
}

void FakeRunner::SetSillyClock(float Difficulty) {
  const float r = hr::Random::Range(0.0f, 1.0f);
  SillyClock = (r - Brain) * BasicSillyTime * Difficulty;
}

void FakeRunner::EnterLockedZone(WalkType Type) {
  IsLock = true;
  if (Type != NowType) ChangeToType(WalkType::Idle);
  if (Type == WalkType::Rope)
    if (hr::Animator* a = animator.get()) a->SetBool("OnGround", false);
}

void FakeRunner::ExitLockedZone() {
  IsLock = false;
  NeedChange = false;
  AimType = WalkType::Run;
  if (NowType == WalkType::Rope)
    if (hr::Animator* a = animator.get()) a->SetBool("OnGround", true);
  if (IsDangerType(NowType)) ChangeToType(WalkType::Run);
}

void FakeRunner::CheckChangeToDo() {
  if (AimType != NowType) ChangeToType(WalkType::Idle);
}

bool FakeRunner::IsDangerType(WalkType type) const {
  return IsDangerMode(type);
}

void FakeRunner::DoAnimator(const std::string& Trigger) {
  if (hr::Animator* a = animator.get()) a->SetTrigger(Trigger);
}

void FakeRunner::Stop() {
  ChangeToType(WalkType::Idle);
}

void FakeRunner::ResetLevel() {
  ChangeToType(WalkType::Idle);
  AimType = WalkType::Run;
  MoveDirection = {1.0f, 0.0f, 0.0f};
  isInGame = true;
}

void FakeRunner::ArriveFinalLine() {
  ChangeToType(WalkType::Idle);
  isInGame = false;
  IsRun = false;
  NeedChange = false;
  if (TestControl* control = TestControl::Instance.get())
    if (hr::GameObject* panel = control->LevelPassUI.get()) panel->SetActive(true);
}
