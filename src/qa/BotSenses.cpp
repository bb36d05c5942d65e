// SPDX-License-Identifier: MIT
#include "qa/BotSenses.h"

#include <algorithm>
#include <limits>

#include <glm/glm.hpp>

#include "gameplay/ReadyZone.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Physics.h"
#include "platform/engine/SceneObject.h"

namespace {

// The level that plays this runner, if any: a runner on its own (a test's) has no track.
const TestControl* LevelOf(const SimpleRunnerControl& runner) {
  const TestControl* level = TestControl::Instance.get();
  return level && level->Runner.get() == &runner ? level : nullptr;
}

// When a box moving at `velocity` no longer overlaps `zone` on any axis.
double SecondsToSeparate(glm::vec3 min, glm::vec3 max, glm::vec3 zoneMin, glm::vec3 zoneMax,
                         glm::vec3 velocity) {
  double soonest = std::numeric_limits<double>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    const double v = velocity[axis];
    if (v > 0.0) soonest = std::min(soonest, (zoneMax[axis] - min[axis]) / v);
    if (v < 0.0) soonest = std::min(soonest, (zoneMin[axis] - max[axis]) / v);
  }
  return soonest;
}

}  // namespace

std::optional<double> BotSenses::SecondsLeftInReadyZone(const SimpleRunnerControl& runner) {
  const TestControl* level = LevelOf(runner);
  const hr::SceneObject* track = level ? level->root() : nullptr;
  const hr::Collider* body = track ? runner.sceneObject().Get<hr::Collider>() : nullptr;
  if (!body) return std::nullopt;
  const glm::vec3 velocity = runner.MoveDirection * runner.Speed();
  for (const ReadyZone* zone : track->FindAllInChildren<ReadyZone>()) {
    const hr::Collider* volume = zone->sceneObject().Get<hr::Collider>();
    if (!volume || !hr::Physics::Instance().IsInside(*body, *volume)) continue;
    // A body the physics still counts inside may already stand beyond the box (a stair turn
    // put it there): its exit comes with the next frame.
    return std::max(0.0, SecondsToSeparate(body->worldMin(), body->worldMax(), volume->worldMin(),
                                           volume->worldMax(), velocity));
  }
  return std::nullopt;
}

std::vector<WalkType> BotSenses::ButtonModes(const SimpleRunnerControl& runner) {
  const TestControl* level = LevelOf(runner);
  return level ? level->WiredModes() : std::vector<WalkType>{};
}
