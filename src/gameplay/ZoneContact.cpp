// SPDX-License-Identifier: MIT
#include "gameplay/ZoneContact.h"

#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"

// Resolves a collider to its runners by two independent parent searches; a tagged object may still
// give null for either.
ZoneContact ZoneContact::Of(const hr::Collider& other) {
  const hr::SceneObject& object = other.sceneObject();
  if (!object.CompareTag("Player")) return {};
  return {object.FindInParents<SimpleRunnerControl>(), object.FindInParents<FakeRunner>(), true};
}
