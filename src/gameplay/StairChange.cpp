// SPDX-License-Identifier: MIT
#include "gameplay/StairChange.h"

#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/ZoneContact.h"
#include "platform/engine/SceneObject.h"

// Sends the player or the rival off along Direction when either enters the zone. Direction is
// scaled to length 1 first, so a turn does not alter speed: (3, 4, 0) becomes (0.6, 0.8, 0). A
// zero vector is left as it is.
void StairChange::OnCreate() {
  const float length = glm::length(Direction);
  if (length > 0.0f) Direction /= length;
}

void StairChange::OnZoneEnter(hr::Collider& other) {
  const ZoneContact contact = ZoneContact::Of(other);
  const glm::vec3 here = transform().position();
  if (SimpleRunnerControl* runner = contact.runner) {
    runner->MoveDirection = Direction;
    runner->transform().setPosition(here);
  }
  if (FakeRunner* rival = contact.rival) {
    rival->MoveDirection = Direction;
    rival->transform().setPosition(here);
  }
}
