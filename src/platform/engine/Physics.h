// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"
#include "platform/engine/TriggerGrid.h"

namespace hr {

class Collider;
class SceneObject;

// Swept trigger physics. Every frame each body is tested against every trigger volume along
// the segment from where its box centre was left last frame to where it is now, so a long
// frame never skips a zone. A body that was inside and no longer is gets an exit; a body that
// was not inside and whose path touched the box gets an enter, and an exit too if it ends the
// frame outside. One body's events of a frame are delivered in path order, to the components
// of both objects: the volume's first, then the body's. At the same point of the path exits
// come before enters, except that a volume only grazed there is entered, then left; remaining
// ties go by registration order, which is also the order bodies and volumes are walked in.
// Boxes are closed: touching counts.
//
// A contact whose collider is destroyed, disabled, deactivated or waiting for destruction is
// dropped without an exit event, on either side, whenever that happens. A volume that comes
// back reports a body still inside it with a fresh enter; a body that comes back is placed
// like a new one, without a sweep from where it was. Volumes are taken where they are now.
//
// While events are delivered, a handler may:
// - take colliders out of play as above; an event already being delivered still reaches the
//   remaining components while both colliders exist.
// - create colliders: they take part from the next frame.
// - move the body (a stair zone snapping the runner onto itself): the rest of that body's path
//   for this frame did not happen and is not reported; its next sweep starts where it was put,
//   and zones it left or landed in by the move are reported next frame.
// A teleport outside a handler that must not sweep is announced with ResetSweep.
//
// Volumes keep their world boxes in a grid, and a body looks only at the volumes whose boxes
// meet the box around its frame's path, plus those it is inside. A volume's box is taken anew
// when its transform or a parent's moves, when it joins, and at Refresh; its role (volume or
// body) likewise. Whether it takes part is asked afresh every time it is looked at.
class Physics final : public EngineSystem {
 public:
  static Physics& Instance();  // the physics of the current engine; it must be installed

  // Called by Collider when it attaches and detaches.
  void Add(Collider& collider);
  void Remove(const Collider& collider);

  // Takes the collider's box and role again from its fields (center, size, isTrigger,
  // isBody), after they were changed on a collider already in play.
  void Refresh(const Collider& collider);
  // Forget where a body was: its next step tests only where it is then, like a new body.
  void ResetSweep(const Collider& body);
  bool IsInside(const Collider& body, const Collider& volume) const;
  // Every contact event (body, volume, entered), just before the components hear it; for
  // traces.
  Signal<const Collider&, const Collider&, bool>& contacts() { return contacts_; }

  void StepTriggers(Engine& engine) override;
  void OnSceneCleared(Engine& engine) override;

 private:
  enum class Role { Unsorted, None, Body, Volume };
  // A registered collider, in a slot of its own (Collider::physicsSlot_); the sweep and
  // contacts are used only while it is a body.
  struct Entry {
    Ref<Collider> collider;   // empty: a free slot, or removed during the step
    std::uint64_t order = 0;  // registration order, which ties and walks go by
    Role role = Role::Unsorted;
    // A volume's box as it was last sorted, which moves and Refresh keep current.
    glm::vec3 centre{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 sweepStart{0.0f};
    bool hasSweepStart = false;
    std::vector<Ref<Collider>> inside;
  };
  struct PathEvent {
    float t = 0.0f;  // where along this frame's segment, 0 = start, 1 = end
    int rank = 0;    // breaks ties at the same point: leaving before arriving
    bool enter = true;
    std::uint64_t order = 0;  // the volume's registration order, for a stable tie-break
    Ref<Collider> volume;
  };

  void StepBody(std::uint32_t slot, std::uint64_t registeredBefore);
  void CollectEvents(std::uint32_t slot, std::uint64_t registeredBefore, glm::vec3 from,
                     glm::vec3 to);
  void Deliver(const Ref<Collider>& body, const Ref<Collider>& volume, bool enter);
  static void Tell(const Ref<SceneObject>& receiver, const Ref<Collider>& other, bool enter);
  static void Forget(Entry& entry);
  Entry* Find(const Collider& collider);
  const Entry* Find(const Collider& collider) const;
  // Sorts out the colliders that joined and takes the boxes of those that moved.
  void TakeNews(bool joined);
  void Sort(std::uint32_t slot);
  void Release(std::uint32_t slot);

  std::vector<Entry> entries_;  // by slot
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> releasedInStep_;  // freed once the step is over
  std::vector<std::uint32_t> joined_;          // slots not sorted into a role yet
  std::vector<std::uint32_t> bodies_;          // in registration order
  std::vector<std::uint32_t> stepBodies_;      // the bodies the running step walks
  std::vector<std::uint32_t> candidates_;      // one body's volumes to look at
  std::vector<ObjectId> moved_;
  TriggerGrid volumes_;
  std::uint64_t nextOrder_ = 1;
  std::vector<PathEvent> events_;  // one body's events, reused from body to body
  Signal<const Collider&, const Collider&, bool> contacts_;
  bool stepping_ = false;
};

}  // namespace hr
