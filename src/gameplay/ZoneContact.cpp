// SPDX-License-Identifier: MIT
#include "gameplay/ZoneContact.h"

#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"

// Turns a collider into the runners it concerns; the tag test comes first, so an untagged object
// costs no parent search.
ZoneContact ZoneContact::Of(const hr::Collider& other) {
  const hr::GameObject& object = other.gameObject();
  if (!object.CompareTag("Player")) return {};
  return {object.GetComponentInParent<SimpleRunnerControl>(),
          object.GetComponentInParent<FakeRunner>(), true};
}
