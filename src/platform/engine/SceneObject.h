// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace hr {

class Engine;

// A named, tagged node of the scene with a transform and owned components. Made, copied and
// destroyed only through the engine.
class SceneObject final : public Object {
 public:
  SceneObject(Engine& engine, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject() override;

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
  // The flag SetActive left on this object, whatever its parents say.
  bool activeFlag() const { return activeFlag_; }
  // Active itself and every parent too, and no template: what takes part in the frame.
  bool isShown() const { return shown_; }
  // Templates in the asset library and objects awaiting destruction never take part.
  bool isAsset() const { return isAsset_; }
  // This object or one of its parents is a template in the asset library.
  bool inAssetLibrary() const;
  bool destroyPending() const { return destroyPending_; }
  bool keptAcrossScenes() const { return keepAcrossScenes_; }

  // On an active object the component wakes inside this call; one whose OnCreate destroys it
  // (a duplicate service) leaves the returned reference dangling: hold a Ref to check.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> found;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) found.push_back(t);
    return found;
  }
  // This object, then its parents.
  template <class T>
  T* FindInParents() const {
    for (const SceneObject* o = this; o; o = o->parentObject())
      if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  // This object, then its descendants depth first.
  template <class T>
  T* FindInChildren(bool includeInactive = false) const {
    if (!includeInactive && !isShown() && !isAsset_) return nullptr;
    if (T* t = Get<T>()) return t;
    for (const auto& child : transform_.children())
      if (SceneObject* c = child.get())
        if (T* t = c->FindInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  SceneObject* parentObject() const;
  // A child by name, searched depth first.
  SceneObject* FindChild(std::string_view name) const;

 private:
  friend class Engine;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  // Recomputes the cached hierarchy activity of this object and, where it changed, of the
  // objects beneath; run after anything that activity depends on changed.
  void RefreshActivity();
  void OnHierarchyActivityMaybeChanged(bool wasActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !isShown() && !isAsset_) return;
    for (T* t : GetAll<T>()) found.push_back(t);
    for (const auto& child : transform_.children())
      if (SceneObject* c = child.get()) c->CollectInChildren(found, includeInactive);
  }

  Engine* engine_;  // the engine owns every object it makes
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeFlag_ = true;
  bool isAsset_ = false;
  bool destroyPending_ = false;
  bool dying_ = false;
  bool keepAcrossScenes_ = false;
  bool shown_ = true;  // active itself and every parent too, and no template
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

// Shows or hides what a handle names, if it still names anything: the object itself, or the
// object that a component sits on. Screens and the run keep many optional parts behind handles.
template <class T>
void SetActive(const Ref<T>& ref, bool active) {
  if (T* target = ref.get()) {
    if constexpr (std::is_base_of_v<SceneObject, T>)
      target->SetActive(active);
    else
      target->sceneObject().SetActive(active);
  }
}

}  // namespace hr
