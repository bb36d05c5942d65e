// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "gameplay/WalkType.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Component.h"

// The rival: runs the copy of the track and switches modes by itself after a random
// reaction delay, which is its whole skill.
class FakeRunner final : public hr::Behaviour<FakeRunner> {
 public:
  float Brain = 0.0f;  // chance of reacting at once
  glm::vec3 MoveDirection{1.0f, 0.0f, 0.0f};
  float BasicSillyTime = 0.0f;  // seconds
  float BasicSpeed = 0.0f;      // world units per second at ratio 1
  bool isInGame = true;
  bool IsRun = false;
  bool IsLock = false;
  bool NeedChange = false;
  WalkType AimType = WalkType::Crawl;
  WalkType NowType = WalkType::Crawl;
  hr::Ref<hr::AnimationController> animator;

  float Speed() const { return SpeedRatio * BasicSpeed * (SpeedBouns + 1.0f); }
  float sillyClock() const { return SillyClock; }
  float speedRatio() const { return SpeedRatio; }
  float speedBonus() const { return SpeedBouns; }
  hr::AnimationController* bodyAnimator() const { return animator.get(); }

  void ResetLevel();
  void ChangeToType(WalkType type);
  void SetSillyClock(float Difficulty);
  void EnterLockedZone(WalkType Type);
  void ExitLockedZone();
  void CheckChangeToDo();
  bool IsDangerType(WalkType type) const;
  void DoAnimator(const std::string& Trigger);
  void Stop();
  void ArriveFinalLine();

  void OnCreate() override;  // finds the body's animator if none is wired
  void OnFrame() override;   // moves and runs the reaction clock while running
  void VisitRefs(const hr::RefVisitor& visit) override { visit(animator); }

 private:
  float SillyClock = 0.0f;
  float SpeedRatio = 0.0f;
  float SpeedBouns = 0.0f;
};
