// SPDX-License-Identifier: MIT
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

namespace hr {

// Keeps an object's activity in step with its place in the tree. SetActive changes the object's
// own flag, RefreshActivity carries the effect down to the children, and
// OnHierarchyActivityMaybeChanged then has the engine wake the tree or stop its routines. Attach
// takes ownership before registering, because registering may wake the component at once.
GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the flag changes. Under a hidden parent both readings are false, so nothing wakes
  // or stops.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  RefreshActivity();
  OnHierarchyActivityMaybeChanged(wasActive);
}

void GameObject::RefreshActivity() {
  const GameObject* parent = parentObject();
  const bool active = activeSelf_ && !isAsset_ && (!parent || parent->activeInHierarchy_);
  // Children depend on this object only through this value, so an unchanged result ends the walk.
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  for (const auto& child : transform_.children())
    if (GameObject* c = child.get()) c->RefreshActivity();
}

void GameObject::OnHierarchyActivityMaybeChanged(bool wasActive) {
  const bool isActive = activeInHierarchy();
  if (!wasActive && isActive) engine_->WakeTree(*this);
  if (wasActive && !isActive) engine_->StopTreeRoutines(*this);
}

bool GameObject::inAssetLibrary() const {
  for (const GameObject* o = this; o; o = o->parentObject())
    if (o->isAsset_) return true;
  return false;
}

GameObject* GameObject::parentObject() const {
  const Transform* parent = transform_.parent();
  return parent ? &parent->gameObject() : nullptr;
}

// Searches each child's subtree before its next sibling; the object itself is not tested.
GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& child : transform_.children()) {
    GameObject* c = child.get();
    if (!c) continue;
    if (c->name() == name) return c;
    if (GameObject* found = c->FindChild(name)) return found;
  }
  return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& added = *component;
  components_.push_back(std::move(component));
  engine_->Register(added);
}

}  // namespace hr
