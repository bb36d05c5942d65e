// SPDX-License-Identifier: MIT
#include "gameplay/figure/FigurePose.h"

// Blends two poses component by component, returning an end pose untouched for weights at or
// beyond 0 and 1.
FigurePose FigurePose::Mix(const FigurePose& from, const FigurePose& to, float weight) {
  if (weight <= 0.0f) return from;
  if (weight >= 1.0f) return to;
  FigurePose mixed;
  mixed.hipsOffset = glm::mix(from.hipsOffset, to.hipsOffset, weight);
  // Plain numbers, no wrapping: 170 to -170 at weight 0.5 gives 0, not 180.
  for (std::size_t i = 0; i < mixed.angles.size(); ++i)
    mixed.angles[i] = glm::mix(from.angles[i], to.angles[i], weight);
  return mixed;
}
