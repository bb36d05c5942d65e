// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "gameplay/PressVerdict.h"
#include "gameplay/WalkType.h"
#include "platform/engine/AnimationController.h"
#include "platform/engine/Component.h"
#include "platform/render/Renderers.h"

class FakeRunner;

// The character the player guides. It runs by itself; the movement buttons ask it to switch
// mode and it judges each press against what the track demands.
class SimpleRunnerControl final : public hr::Behaviour<SimpleRunnerControl> {
 public:
  static constexpr float kPerfectWindow = 1.5f;       // seconds after entering a ready zone
  static constexpr float kPerfectBonus = 0.2f;        // speed bonus fraction
  static constexpr float kHintDelay = -3.0f;          // countdown value that starts the hint
  static constexpr float kSecondShockDelay = 0.1f;    // seconds between a miss's vibrations
  static constexpr float kInterstitialDelay = 0.5f;   // seconds after a reset
  static constexpr int kInterstitialThreshold = 500;  // draw of 0..1000 that shows one

  static inline hr::Ref<SimpleRunnerControl> Instance;

  glm::vec3 MoveDirection{1.0f, 0.0f, 0.0f};
  float BasicSpeed = 0.0f;
  float SpeedRatio = 0.0f;
  float SpeedBouns = 0.0f;
  hr::Ref<FakeRunner> fakeRunner;
  bool isInGame = true;
  bool IsRun = false;
  bool IsLock = false;
  hr::Ref<hr::SceneObject> dust;
  hr::Ref<hr::SceneObject> tailing;
  hr::Ref<hr::SkinnedMeshRenderer> meshRenderer;
  float PerfectCountdown = 0.0f;
  bool NeedChange = false;
  WalkType AimType = WalkType::Crawl;
  WalkType NowType = WalkType::Crawl;

  float Speed() const { return SpeedRatio * BasicSpeed * (SpeedBouns + 1.0f); }
  bool needHint() const { return NeedHint; }
  hr::AnimationController* bodyAnimator() const { return animator.get(); }

  void StartRun();
  void ResetLevel();
  void OrderChangeToType(int Index);
  void ChangeToType(WalkType type);
  void EnterLockedZone(WalkType Type);
  void ExitLockedZone();
  void ArriveFinalLine();
  void Fail();
  void StopHint();
  void CheckChangeToDo();
  void Shock();
  void ChangeFailed();
  void ChangeSkin(int Index);
  bool IsDangerType(WalkType type) const;
  void Stop();
  void DoAnimator(const std::string& Trigger);

  void OnCreate() override;  // registers, finds the animator, puts on the skin, listens
  void OnFrame() override;   // moves, runs the perfect countdown and the level-1 hint
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  // Decides a press by the first matching row of the decision table.
  PressVerdict JudgePress(WalkType pressed) const;
  void CorrectSwitch(WalkType pressed);
  void ChangeEquipItem();
  void WaitShowInterstitial();

  hr::Ref<hr::AnimationController> animator;
  bool NeedHint = true;
  bool isfirstInit = false;
};
