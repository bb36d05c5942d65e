// SPDX-License-Identifier: MIT
#include "platform/engine/Collider.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

namespace hr {

// Derives the world box from the transform on each call, decides whether the collider counts for
// triggers, and keeps it registered with the physics between attach and detach.
glm::vec3 Collider::worldCenter() const {
  return transform().position() + center * transform().lossyScale();
}

glm::vec3 Collider::worldExtents() const {
  // abs keeps the extents non-negative under a mirrored scale: size 2 at scale -3 gives 3.
  return glm::abs(size * transform().lossyScale()) * 0.5f;
}

bool Collider::takesPart() const {
  if (!awoken() || !enabled() || destroyPending()) return false;
  for (const SceneObject* o = &sceneObject(); o; o = o->parentObject())
    if (!o->activeFlag() || o->isAsset() || o->destroyPending()) return false;
  return true;
}

void Collider::OnAttach() {
  if (Physics* physics = engine().Get<Physics>()) physics->Add(*this);
}

void Collider::OnDetach() {
  if (Physics* physics = engine().Get<Physics>()) physics->Remove(*this);
}

}  // namespace hr
