// SPDX-License-Identifier: MIT
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <typeinfo>
#include <utility>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

// The stretch of the segment from → to that lies in the closed box [lo, hi], as parameters
// along the segment (0 at from, 1 at to); unbounded ends where the segment runs parallel.
struct Span {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  bool hit = false;
};

Span Sweep(glm::vec3 from, glm::vec3 to, glm::vec3 lo, glm::vec3 hi) {
  Span span;
  const glm::vec3 travel = to - from;
  for (int axis = 0; axis < 3; ++axis) {
    if (travel[axis] == 0.0f) {
      if (from[axis] < lo[axis] || from[axis] > hi[axis]) return span;
      continue;
    }
    float t0 = (lo[axis] - from[axis]) / travel[axis];
    float t1 = (hi[axis] - from[axis]) / travel[axis];
    if (t0 > t1) std::swap(t0, t1);
    span.enter = std::max(span.enter, t0);
    span.exit = std::min(span.exit, t1);
  }
  span.hit = span.enter <= span.exit && span.exit >= 0.0f && span.enter <= 1.0f;
  return span;
}

bool Contains(glm::vec3 point, glm::vec3 lo, glm::vec3 hi) {
  return glm::all(glm::greaterThanEqual(point, lo)) && glm::all(glm::lessThanEqual(point, hi));
}

float OnSegment(float t) {
  return std::clamp(t, 0.0f, 1.0f);
}

bool IsLiveBody(const Collider* collider) {
  return collider && collider->isBody && collider->takesPart();
}

bool IsLiveVolume(const Collider* collider) {
  return collider && collider->isVolume() && collider->takesPart();
}

// At the same point of the path, what the body leaves goes before what it arrives in: a
// runner crossing from one zone straight into the next is out of the first when it is in the
// second, which is what "current zone" bookkeeping in handlers relies on.
constexpr int kLeaving = 0;
constexpr int kArriving = 1;

bool Has(const std::vector<Ref<Collider>>& list, const Ref<Collider>& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The grid is asked for somewhat more than the path's box, so that rounding in the narrow
// test (which grows each volume by the body's half size its own way) never finds a contact
// that the broad phase left out. Relative to the coordinates' size, plus a floor.
constexpr float kBroadSlack = 1e-4f;
constexpr float kBroadSlackFloor = 1e-3f;  // units

float LargestMagnitude(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  const glm::vec3 m = glm::max(glm::max(glm::abs(a), glm::abs(b)), glm::abs(c));
  return std::max({m.x, m.y, m.z});
}

}  // namespace

Physics& Physics::Instance() {
  Physics* physics = Engine::Current().Get<Physics>();
  assert(physics && "the current engine has no Physics installed");
  return *physics;
}

void Physics::Add(Collider& collider) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& entry = entries_[slot];
  entry.collider = Ref<Collider>(collider);
  entry.order = nextOrder_++;
  collider.physicsSlot_ = slot;
  collider.transform().Watch();
  // Sorted at the next step: the fields are set after the collider joins.
  joined_.push_back(slot);
}

void Physics::Remove(const Collider& collider) {
  Entry* entry = Find(collider);
  if (!entry) return;
  const std::uint32_t slot = collider.physicsSlot_;
  collider.transform().Unwatch();
  if (entry->role == Role::Volume) volumes_.Remove(slot);
  if (entry->role == Role::Body) std::erase(bodies_, slot);
  entry->collider.Reset();
  Forget(*entry);
  // Mid-step the walk still holds this slot; it is handed out again afterwards.
  if (stepping_) {
    releasedInStep_.push_back(slot);
  } else {
    Release(slot);
  }
}

void Physics::Release(std::uint32_t slot) {
  entries_[slot] = Entry{};
  freeSlots_.push_back(slot);
}

void Physics::Refresh(const Collider& collider) {
  if (Find(collider)) Sort(collider.physicsSlot_);
}

void Physics::ResetSweep(const Collider& body) {
  if (Entry* entry = Find(body)) entry->hasSweepStart = false;
}

bool Physics::IsInside(const Collider& body, const Collider& volume) const {
  const Entry* entry = Find(body);
  return entry && IsLiveBody(&body) && IsLiveVolume(&volume) &&
         Has(entry->inside, Ref<Collider>(volume));
}

void Physics::Sort(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  const Collider* collider = entry.collider.get();
  if (!collider) return;
  const Role role = collider->isBody ? Role::Body : collider->isTrigger ? Role::Volume : Role::None;
  if (role == Role::Volume) {
    entry.centre = collider->worldCenter();
    entry.extents = collider->worldExtents();
  }
  const TriggerGrid::Box box{entry.centre - entry.extents, entry.centre + entry.extents};
  if (role == entry.role) {
    if (role == Role::Volume) volumes_.Move(slot, box);
    return;
  }
  if (entry.role == Role::Volume) volumes_.Remove(slot);
  if (entry.role == Role::Body) {
    std::erase(bodies_, slot);
    Forget(entry);
  }
  entry.role = role;
  if (role == Role::Volume) volumes_.Insert(slot, box);
  if (role == Role::Body) {
    const auto later = std::find_if(bodies_.begin(), bodies_.end(), [&](std::uint32_t other) {
      return entries_[other].order > entry.order;
    });
    bodies_.insert(later, slot);
  }
}

void Physics::TakeNews(bool joined) {
  if (joined) {
    for (std::uint32_t slot : joined_) Sort(slot);
    joined_.clear();
  }
  Engine::Current().TakeMovedTransforms(moved_);
  for (ObjectId id : moved_) {
    const auto* object = static_cast<const SceneObject*>(Object::Resolve(id));
    if (!object) continue;
    for (const auto& owned : object->components())
      if (const Component& component = *owned; typeid(component) == typeid(Collider))
        if (const auto& collider = static_cast<const Collider&>(component); Find(collider))
          Sort(collider.physicsSlot_);
  }
}

void Physics::StepTriggers(Engine&) {
  if (stepping_) return;
  stepping_ = true;
  TakeNews(true);
  const std::uint64_t registeredBefore = nextOrder_;  // colliders made by handlers wait a frame
  stepBodies_ = bodies_;
  for (std::uint32_t slot : stepBodies_) StepBody(slot, registeredBefore);
  stepping_ = false;
  for (std::uint32_t slot : releasedInStep_) Release(slot);
  releasedInStep_.clear();
}

// Colliders kept across the switch stay registered, with their contacts among themselves.
void Physics::OnSceneCleared(Engine&) {
  for (Entry& entry : entries_)
    std::erase_if(entry.inside, [](const Ref<Collider>& volume) { return !volume; });
}

void Physics::StepBody(std::uint32_t slot, std::uint64_t registeredBefore) {
  const Ref<Collider> bodyRef = entries_[slot].collider;
  const Collider* body = bodyRef.get();
  if (!body) return;
  if (!IsLiveBody(body)) {
    Forget(entries_[slot]);
    return;
  }
  std::erase_if(entries_[slot].inside,
                [](const Ref<Collider>& volume) { return !IsLiveVolume(volume.get()); });

  const glm::vec3 to = body->worldCenter();
  const glm::vec3 from = entries_[slot].hasSweepStart ? entries_[slot].sweepStart : to;
  TakeNews(false);  // volumes that earlier handlers moved are taken where they are now
  CollectEvents(slot, registeredBefore, from, to);
  // The end of this path starts the next one, unless a handler asks to forget it.
  entries_[slot].sweepStart = to;
  entries_[slot].hasSweepStart = true;

  // Handlers may register colliders (the list may move) or remove them: re-index and
  // re-resolve after every delivery instead of holding on to anything.
  for (const PathEvent& event : events_) {
    body = bodyRef.get();
    if (!IsLiveBody(body) || body->worldCenter() != to) break;
    std::vector<Ref<Collider>>& inside = entries_[slot].inside;
    if (!IsLiveVolume(event.volume.get())) {
      std::erase(inside, event.volume);
      continue;
    }
    if (event.enter) {
      inside.push_back(event.volume);
    } else {
      std::erase(inside, event.volume);
    }
    Deliver(bodyRef, event.volume, event.enter);
  }

  body = bodyRef.get();
  if (!body) return;
  Entry& entry = entries_[slot];
  if (!IsLiveBody(body)) {
    Forget(entry);
    return;
  }
  if (entry.hasSweepStart) entry.sweepStart = body->worldCenter();
}

void Physics::CollectEvents(std::uint32_t slot, std::uint64_t registeredBefore, glm::vec3 from,
                            glm::vec3 to) {
  events_.clear();
  const Entry& entry = entries_[slot];
  const glm::vec3 reach = entry.collider->worldExtents();
  const float slack = kBroadSlackFloor + kBroadSlack * LargestMagnitude(from, to, reach);
  const TriggerGrid::Box path{glm::min(from, to) - reach - slack,
                              glm::max(from, to) + reach + slack};
  candidates_.clear();
  volumes_.Query(path, [this](std::uint32_t volume) { candidates_.push_back(volume); });
  // What it is inside may have moved away or been put elsewhere since: it is looked at too.
  for (const Ref<Collider>& volume : entry.inside)
    if (const Collider* inside = volume.get(); inside && Find(*inside))
      candidates_.push_back(inside->physicsSlot_);
  std::sort(candidates_.begin(), candidates_.end());
  candidates_.erase(std::unique(candidates_.begin(), candidates_.end()), candidates_.end());

  for (std::uint32_t j : candidates_) {
    const Entry& candidate = entries_[j];
    if (j == slot || candidate.role != Role::Volume || candidate.order >= registeredBefore)
      continue;
    const Ref<Collider>& volumeRef = candidate.collider;
    const std::uint64_t order = candidate.order;
    // The body's centre against the volume grown by the body's half size.
    const glm::vec3 grown = candidate.extents + reach;
    const glm::vec3 lo = candidate.centre - grown;
    const glm::vec3 hi = candidate.centre + grown;
    const bool wasInside = Has(entry.inside, volumeRef);
    const bool endsInside = Contains(to, lo, hi);
    if (wasInside == endsInside && (wasInside || from == to)) continue;
    const Span span = Sweep(from, to, lo, hi);
    if (!(wasInside || endsInside || span.hit) || !IsLiveVolume(volumeRef.get())) continue;
    if (wasInside) {
      // Left during the frame; if the volume moved away instead, it was gone from the start.
      const float t = span.hit && span.enter <= 0.0f ? OnSegment(span.exit) : 0.0f;
      events_.push_back({t, kLeaving, false, order, volumeRef});
    } else if (endsInside) {
      const float t = span.hit ? OnSegment(span.enter) : 1.0f;
      events_.push_back({t, kArriving, true, order, volumeRef});
    } else if (span.hit) {
      const float in = OnSegment(span.enter);
      const float out = OnSegment(span.exit);
      // A zone only grazed at one point is entered and left there, as a pair.
      events_.push_back({in, kArriving, true, order, volumeRef});
      events_.push_back({out, in == out ? kArriving : kLeaving, false, order, volumeRef});
    }
  }
  std::sort(events_.begin(), events_.end(), [](const PathEvent& a, const PathEvent& b) {
    if (a.t != b.t) return a.t < b.t;
    if (a.rank != b.rank) return a.rank < b.rank;
    if (a.order != b.order) return a.order < b.order;
    return a.enter && !b.enter;
  });
}

void Physics::Deliver(const Ref<Collider>& body, const Ref<Collider>& volume, bool enter) {
  const Ref<SceneObject> bodyObject(&body->sceneObject());
  const Ref<SceneObject> volumeObject(&volume->sceneObject());
  contacts_.Emit(*body, *volume, enter);
  Tell(volumeObject, body, enter);
  Tell(bodyObject, volume, enter);
}

void Physics::Tell(const Ref<SceneObject>& receiver, const Ref<Collider>& other, bool enter) {
  const SceneObject* object = receiver.get();
  if (!object) return;
  std::vector<Ref<Component>> listeners;
  listeners.reserve(object->components().size());
  for (const auto& component : object->components()) listeners.emplace_back(component.get());
  for (const Ref<Component>& ref : listeners) {
    Collider* collider = other.get();
    if (!collider) return;  // destroyed at once by an earlier listener: nothing left to tell
    Component* listener = ref.get();
    if (!listener || !listener->awoken() || listener->destroyPending() ||
        !listener->isEnabledAndShown())
      continue;
    if (enter) {
      listener->OnZoneEnter(*collider);
    } else {
      listener->OnZoneExit(*collider);
    }
  }
}

void Physics::Forget(Entry& entry) {
  entry.inside.clear();
  entry.hasSweepStart = false;
}

Physics::Entry* Physics::Find(const Collider& collider) {
  const std::uint32_t slot = collider.physicsSlot_;
  if (slot >= entries_.size() || entries_[slot].collider.id() != collider.id()) return nullptr;
  return &entries_[slot];
}

const Physics::Entry* Physics::Find(const Collider& collider) const {
  const std::uint32_t slot = collider.physicsSlot_;
  if (slot >= entries_.size() || entries_[slot].collider.id() != collider.id()) return nullptr;
  return &entries_[slot];
}

}  // namespace hr
