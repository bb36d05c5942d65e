// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/RefVisitor.h"
#include "platform/engine/StartKey.h"

namespace hr {

class Collider;
class Engine;
class GameObject;
class Routine;
class Transform;

// A piece of behaviour on a game object. The engine calls the hooks by role; a subclass
// overrides the ones it needs. Derive game components from Behaviour<T> (below), which
// supplies copying and tells the engine which hooks are worth calling.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void Awake() {}                    // once, when the object is first active
  virtual void Start() {}                    // once, before the first Update
  virtual void Update() {}                   // every frame while active and enabled
  virtual void OnTriggerEnter(Collider&) {}  // a body entered this object's trigger, or v.v.
  virtual void OnTriggerExit(Collider&) {}   // ... and left it
  virtual void OnPointerClick() {}           // a pointer click hit this object's graphic
  virtual void OnGUI() {}                    // every frame, in the debug GUI pass
  virtual void OnDestroy() {}                // when the component goes away, if it woke

  // Delayed call of a method by name, on scaled time; dropped if this component is gone.
  void Invoke(std::string methodName, float delaySeconds, std::function<void()> call);
  // Starts a timed routine owned by this component; it runs at once up to its first wait.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

  // Engine plumbing.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void VisitRefs(const RefVisitor&) {}
  virtual bool WantsUpdate() const { return true; }
  virtual bool WantsStart() const { return true; }
  virtual bool WantsGui() const { return true; }
  // Whether a pointer click that bubbles up to this object stops here and is told to it.
  virtual bool WantsPointerClick() const { return false; }
  // Engine-side attachment for platform components (colliders, graphics, ...), run before
  // Awake and at destruction, so that game code never has to call a base hook.
  virtual void OnAttach() {}
  virtual void OnDetach() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool destroyPending() const { return destroyPending_; }
  std::uint64_t creationOrder() const { return creationOrder_; }

 private:
  friend class Engine;
  friend class GameObject;

  GameObject* owner_ = nullptr;  // set by the engine; the owner outlives its components
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool dying_ = false;
  bool wantsUpdate_ = false;   // WantsUpdate(), asked once at registration
  bool updateQueued_ = false;  // in the engine's update walk (or joining it)
  bool startParked_ = false;   // woken but inactive: waits, out of the start queue, to be shown
  std::uint64_t creationOrder_ = 0;
  StartKey startKey_;  // its place in the start queue until it has started
};

// Copying and hook detection for a concrete component type.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;

  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  bool WantsUpdate() const override {
    return !std::is_same_v<decltype(&Derived::Update), decltype(&Component::Update)>;
  }
  bool WantsStart() const override {
    return !std::is_same_v<decltype(&Derived::Start), decltype(&Component::Start)>;
  }
  bool WantsGui() const override {
    return !std::is_same_v<decltype(&Derived::OnGUI), decltype(&Component::OnGUI)>;
  }
  bool WantsPointerClick() const override {
    return !std::is_same_v<decltype(&Derived::OnPointerClick),
                           decltype(&Component::OnPointerClick)>;
  }
};

}  // namespace hr
