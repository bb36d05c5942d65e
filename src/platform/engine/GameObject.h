// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace hr {

class Engine;

// A named, tagged node of the scene with a transform and owned components. Made, copied and
// destroyed only through the engine.
class GameObject final : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return *engine_; }

  // Activation. Creation hooks run when an object first becomes active in the hierarchy;
  // deactivation stops the routines of every component beneath.
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Templates in the asset library and objects awaiting destruction never take part.
  bool isAsset() const { return isAsset_; }
  // This object or one of its parents is a template in the asset library.
  bool inAssetLibrary() const;
  bool destroyPending() const { return destroyPending_; }
  bool keptAcrossScenes() const { return keepAcrossScenes_; }

  // On an active object the component wakes inside this call; one whose Awake destroys it
  // (a duplicate service) leaves the returned reference dangling: hold a Ref to check.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) found.push_back(t);
    return found;
  }
  // This object, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This object, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && !isAsset_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : transform_.children())
      if (GameObject* c = child.get())
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  GameObject* parentObject() const;
  // A child by name, searched depth first.
  GameObject* FindChild(std::string_view name) const;

 private:
  friend class Engine;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  void OnHierarchyActivityMaybeChanged(bool wasActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy() && !isAsset_) return;
    for (T* t : GetComponents<T>()) found.push_back(t);
    for (const auto& child : transform_.children())
      if (GameObject* c = child.get()) c->CollectInChildren(found, includeInactive);
  }

  Engine* engine_;  // the engine owns every object it makes
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool isAsset_ = false;
  bool destroyPending_ = false;
  bool dying_ = false;
  bool keepAcrossScenes_ = false;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hr
