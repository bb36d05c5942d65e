// SPDX-License-Identifier: MIT
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cassert>
#include <limits>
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

}  // namespace

Physics& Physics::Instance() {
  Physics* physics = Engine::Current().Get<Physics>();
  assert(physics && "the current engine has no Physics installed");
  return *physics;
}

void Physics::Add(Collider& collider) {
  Entry entry;
  entry.collider = Ref<Collider>(collider);
  entries_.push_back(std::move(entry));
}

void Physics::Remove(const Collider& collider) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.collider.id() == collider.id(); });
  if (it == entries_.end()) return;
  if (!stepping_) {
    entries_.erase(it);
    return;
  }
  // Mid-step the walk holds indices into the list; leave a hole to compact afterwards.
  it->collider.Reset();
  Forget(*it);
}

void Physics::ResetSweep(const Collider& body) {
  if (Entry* entry = Find(body)) entry->hasSweepStart = false;
}

bool Physics::IsInside(const Collider& body, const Collider& volume) const {
  const Entry* entry = Find(body);
  return entry && IsLiveBody(&body) && IsLiveVolume(&volume) &&
         Has(entry->inside, Ref<Collider>(volume));
}

void Physics::StepTriggers(Engine&) {
  if (stepping_) return;
  stepping_ = true;
  const std::size_t registered = entries_.size();  // colliders made by handlers wait a frame
  for (std::size_t i = 0; i < registered; ++i) StepBody(i, registered);
  stepping_ = false;
  std::erase_if(entries_, [](const Entry& e) { return !e.collider; });
}

// Colliders kept across the switch stay registered, with their contacts among themselves.
void Physics::OnSceneCleared(Engine&) {
  std::erase_if(entries_, [](const Entry& e) { return !e.collider; });
  for (Entry& entry : entries_)
    std::erase_if(entry.inside, [](const Ref<Collider>& volume) { return !volume; });
}

void Physics::StepBody(std::size_t bodyIndex, std::size_t registeredCount) {
  const Ref<Collider> bodyRef = entries_[bodyIndex].collider;
  const Collider* body = bodyRef.get();
  if (!body) return;
  if (!IsLiveBody(body)) {
    Forget(entries_[bodyIndex]);
    return;
  }
  std::erase_if(entries_[bodyIndex].inside,
                [](const Ref<Collider>& volume) { return !IsLiveVolume(volume.get()); });

  const glm::vec3 to = body->worldCenter();
  const glm::vec3 from = entries_[bodyIndex].hasSweepStart ? entries_[bodyIndex].sweepStart : to;
  CollectEvents(bodyIndex, registeredCount, from, to);
  // The end of this path starts the next one, unless a handler asks to forget it.
  entries_[bodyIndex].sweepStart = to;
  entries_[bodyIndex].hasSweepStart = true;

  // Handlers may register colliders (the list may move) or remove them (holes): re-index and
  // re-resolve after every delivery instead of holding on to anything.
  for (const PathEvent& event : events_) {
    body = bodyRef.get();
    if (!IsLiveBody(body) || body->worldCenter() != to) break;
    std::vector<Ref<Collider>>& inside = entries_[bodyIndex].inside;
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
  Entry& entry = entries_[bodyIndex];
  if (!IsLiveBody(body)) {
    Forget(entry);
    return;
  }
  if (entry.hasSweepStart) entry.sweepStart = body->worldCenter();
}

void Physics::CollectEvents(std::size_t bodyIndex, std::size_t registeredCount, glm::vec3 from,
                            glm::vec3 to) {
  events_.clear();
  const Entry& entry = entries_[bodyIndex];
  const glm::vec3 reach = entry.collider->worldExtents();
  for (std::size_t j = 0; j < registeredCount; ++j) {
    const Ref<Collider>& volumeRef = entries_[j].collider;
    const Collider* volume = volumeRef.get();
    if (j == bodyIndex || !IsLiveVolume(volume)) continue;
    // The body's centre against the volume grown by the body's half size.
    const glm::vec3 centre = volume->worldCenter();
    const glm::vec3 grown = volume->worldExtents() + reach;
    const glm::vec3 lo = centre - grown;
    const glm::vec3 hi = centre + grown;
    const bool wasInside = Has(entry.inside, volumeRef);
    const bool endsInside = Contains(to, lo, hi);
    if (wasInside == endsInside && (wasInside || from == to)) continue;
    const Span span = Sweep(from, to, lo, hi);
    if (wasInside) {
      // Left during the frame; if the volume moved away instead, it was gone from the start.
      const float t = span.hit && span.enter <= 0.0f ? OnSegment(span.exit) : 0.0f;
      events_.push_back({t, kLeaving, false, j, volumeRef});
    } else if (endsInside) {
      const float t = span.hit ? OnSegment(span.enter) : 1.0f;
      events_.push_back({t, kArriving, true, j, volumeRef});
    } else if (span.hit) {
      const float in = OnSegment(span.enter);
      const float out = OnSegment(span.exit);
      // A zone only grazed at one point is entered and left there, as a pair.
      events_.push_back({in, kArriving, true, j, volumeRef});
      events_.push_back({out, in == out ? kArriving : kLeaving, false, j, volumeRef});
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
  const Ref<GameObject> bodyObject(&body->gameObject());
  const Ref<GameObject> volumeObject(&volume->gameObject());
  contacts_.Emit(*body, *volume, enter);
  Tell(volumeObject, body, enter);
  Tell(bodyObject, volume, enter);
}

void Physics::Tell(const Ref<GameObject>& receiver, const Ref<Collider>& other, bool enter) {
  const GameObject* object = receiver.get();
  if (!object) return;
  std::vector<Ref<Component>> listeners;
  listeners.reserve(object->components().size());
  for (const auto& component : object->components()) listeners.emplace_back(component.get());
  for (const Ref<Component>& ref : listeners) {
    Collider* collider = other.get();
    if (!collider) return;  // destroyed at once by an earlier listener: nothing left to tell
    Component* listener = ref.get();
    if (!listener || !listener->awoken() || listener->destroyPending() ||
        !listener->isActiveAndEnabled())
      continue;
    if (enter) {
      listener->OnTriggerEnter(*collider);
    } else {
      listener->OnTriggerExit(*collider);
    }
  }
}

void Physics::Forget(Entry& entry) {
  entry.inside.clear();
  entry.hasSweepStart = false;
}

Physics::Entry* Physics::Find(const Collider& collider) {
  for (Entry& entry : entries_)
    if (entry.collider.id() == collider.id()) return &entry;
  return nullptr;
}

const Physics::Entry* Physics::Find(const Collider& collider) const {
  for (const Entry& entry : entries_)
    if (entry.collider.id() == collider.id()) return &entry;
  return nullptr;
}

}  // namespace hr
