// SPDX-License-Identifier: MIT
#include "platform/engine/SceneObject.h"

#include "platform/engine/Engine.h"

namespace hr {

// Keeps each object's cached visibility in step with its own flag and its ancestors', and passes
// the consequences to the engine. A change takes two steps: RefreshActivity rewrites shown_ down
// the tree, then OnHierarchyActivityMaybeChanged compares it with the value read beforehand and
// wakes or stops the tree. Attach takes ownership of a component before the engine hears of it.
SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeFlag_ == active) return;
  const bool wasActive = isShown();
  activeFlag_ = active;
  RefreshActivity();
  OnHierarchyActivityMaybeChanged(wasActive);
}

void SceneObject::RefreshActivity() {
  const SceneObject* parent = parentObject();
  const bool active = activeFlag_ && !isAsset_ && (!parent || parent->shown_);
  // An unchanged result ends the walk, since children depend on this object only through shown_.
  if (active == shown_) return;
  shown_ = active;
  for (const auto& child : transform_.children())
    if (SceneObject* c = child.get()) c->RefreshActivity();
}

void SceneObject::OnHierarchyActivityMaybeChanged(bool wasActive) {
  const bool isActive = isShown();
  if (!wasActive && isActive) engine_->WakeTree(*this);
  if (wasActive && !isActive) engine_->StopTreeRoutines(*this);
}

bool SceneObject::inAssetLibrary() const {
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (o->isAsset_) return true;
  return false;
}

SceneObject* SceneObject::parentObject() const {
  const Transform* parent = transform_.parent();
  return parent ? &parent->sceneObject() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : transform_.children()) {
    SceneObject* c = child.get();
    if (!c) continue;
    if (c->name() == name) return c;
    if (SceneObject* found = c->FindChild(name)) return found;
  }
  return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  // Owner and list entry come before Register, because registering may wake the component at once.
  component->owner_ = this;
  Component& added = *component;
  components_.push_back(std::move(component));
  engine_->Register(added);
}

}  // namespace hr
