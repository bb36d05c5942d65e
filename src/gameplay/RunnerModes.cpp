// SPDX-License-Identifier: MIT
#include "gameplay/RunnerModes.h"

#include <string>

#include "platform/engine/Transform.h"

namespace {

// Turns a WalkType into what the body shows, its trigger and its turn, and hands the speed ratio
// back to the caller.
constexpr const char* kOnGround = "OnGround";

}  // namespace

std::optional<float> PoseBody(hr::AnimationController* body, WalkType type) {
  const std::optional<MovementMode> mode = FindMovementMode(type);
  if (!mode) return std::nullopt;
  // Without a body the speed ratio is still returned.
  if (body) {
    body->Fire(std::string(mode->trigger));
    body->transform().setLocalEulerAngles({0.0f, mode->bodyTurnDegrees, 0.0f});
  }
  return mode->speedRatio;
}

void SetHanging(hr::AnimationController* body, bool hanging) {
  // The animator's flag means the opposite, hence the negation.
  if (body) body->SetBool(kOnGround, !hanging);
}
