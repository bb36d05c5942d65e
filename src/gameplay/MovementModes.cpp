// SPDX-License-Identifier: MIT
#include "gameplay/MovementModes.h"

// Holds the fixed table that turns a mode into its trigger, body turn and speed ratio, and names
// the danger modes.
std::optional<MovementMode> FindMovementMode(WalkType type) {
  switch (type) {
    case WalkType::Idle:
      return MovementMode{"Idle", 0.0f, 0.0f};
    case WalkType::Crawl:
      // With a BasicSpeed of 5, this ratio gives 2 units per second before any bonus.
      return MovementMode{"Crawl", 0.0f, 0.4f};
    case WalkType::Run:
      return MovementMode{"Running0", 0.0f, 1.0f};
    case WalkType::LeftCoverSneak:
      return MovementMode{"LeftCoverSneak", 90.0f, 0.6f};
    case WalkType::Rope:
      return MovementMode{"Hang", 0.0f, 1.0f};
    case WalkType::Climb:
      return MovementMode{"Climb", 0.0f, 0.3f};
    case WalkType::Sneak:
      return MovementMode{"Sneak", 45.0f, 0.3f};
  }
  // Reached by a value that matches no case above.
  return std::nullopt;
}

bool IsDangerMode(WalkType type) {
  return type == WalkType::Rope || type == WalkType::Climb;
}
