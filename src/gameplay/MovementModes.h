// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "gameplay/WalkType.h"

// The movement-mode table shared by both runners: animation trigger, body turn and speed.
struct MovementMode {
  std::string_view trigger;
  float bodyTurnDegrees;  // about the vertical axis
  float speedRatio;       // fraction of BasicSpeed
};

// The row of a mode, or nothing for a value outside the table.
std::optional<MovementMode> FindMovementMode(WalkType type);
// Rope and Climb: the modes a runner leaves at once at the end of a locked zone.
bool IsDangerMode(WalkType type);
