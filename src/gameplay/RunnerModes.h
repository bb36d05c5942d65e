// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "gameplay/MovementModes.h"
#include "gameplay/RunSignals.h"
#include "gameplay/WalkType.h"
#include "platform/engine/AnimationController.h"

// The mode logic that the player's runner and the rival share. `Runner` is either of them:
// both keep NowType, AimType, IsLock and NeedChange, and show their mode on a body animator.

// Plays the mode's trigger on the body and turns it; returns the mode's speed ratio, or
// nothing for a value outside the mode table (the body is then left as it was).
std::optional<float> PoseBody(hr::AnimationController* body, WalkType type);

// Hanging from a rope takes the feet off the ground until the locked zone ends.
void SetHanging(hr::AnimationController* body, bool hanging);

// The last step of every mode change: the new mode, told to whoever watches the run.
template <class Runner>
void SetMode(Runner& runner, WalkType type, std::string_view who) {
  const WalkType from = runner.NowType;
  runner.NowType = type;
  RunSignals::modeChanged.Emit(who, from, type);
}

template <class Runner>
void EnterLockedZone(Runner& runner, WalkType zoneType) {
  runner.IsLock = true;
  if (zoneType == WalkType::Rope) SetHanging(runner.bodyAnimator(), true);
}

// Back to running: rope and climb end with their zone, the other modes are kept.
template <class Runner>
void LeaveLockedZone(Runner& runner) {
  runner.AimType = WalkType::Run;
  runner.IsLock = false;
  runner.NeedChange = false;
  if (runner.NowType == WalkType::Rope) SetHanging(runner.bodyAnimator(), false);
  if (IsDangerMode(runner.NowType)) runner.ChangeToType(WalkType::Run);
}
