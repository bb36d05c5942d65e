// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace hr {

// An axis-aligned box in the object's space: centre and size are scaled by the object's world
// scale, and rotation is ignored (neither the box nor its centre offset turns with the object).
// A trigger volume reports bodies passing through it; a body is a collider that moves (the
// runners) and is swept along its frame's movement. A body is never a volume, whatever its
// isTrigger says; a collider that is neither takes no part in trigger physics. The physics
// reads the box and the role again when the collider moves; after changing the fields of a
// collider already in play without moving it, call Physics::Refresh.
class Collider final : public Behaviour<Collider> {
 public:
  // World-space box now.
  glm::vec3 worldCenter() const;
  glm::vec3 worldExtents() const;  // half the world size
  glm::vec3 worldMin() const { return worldCenter() - worldExtents(); }
  glm::vec3 worldMax() const { return worldCenter() + worldExtents(); }

  bool isVolume() const { return isTrigger && !isBody; }
  // Enabled, woken, on an active object, and neither it nor an object above it is on its way
  // out. Only such colliders see or cause trigger events.
  bool takesPart() const;

  // Run by the engine before OnCreate on first activation: joins the engine's physics, if any.
  void OnAttach() override;
  // Run when the collider is destroyed after it woke: leaves the physics.
  void OnDetach() override;

  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  bool isTrigger = true;
  bool isBody = false;  // a moving body, tested against trigger volumes every frame

 private:
  friend class Physics;
  std::uint32_t physicsSlot_ = 0;  // where the physics keeps it; checked against its id
};

}  // namespace hr
