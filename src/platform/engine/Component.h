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
class SceneObject;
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

  SceneObject& sceneObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, and its object shown: active itself with every parent active too.
  bool isEnabledAndShown() const;

  // Lifecycle hooks.
  virtual void OnCreate() {}              // once, when the object is first active
  virtual void OnFirstFrame() {}          // once, before the first OnFrame
  virtual void OnFrame() {}               // every frame while active and enabled
  virtual void OnZoneEnter(Collider&) {}  // a body entered this object's trigger, or v.v.
  virtual void OnZoneExit(Collider&) {}   // ... and left it
  virtual void OnPointerClick() {}        // a pointer click hit this object's graphic
  virtual void OnDebugGui() {}            // every frame, in the debug GUI pass
  virtual void OnDestroyed() {}           // when the component goes away, if it woke
  // Someone is about to look (see LookList): bring what shows up to date.
  virtual void OnSettleLook() {}

  // Delayed call of a method by name, on scaled time; dropped if this component is gone.
  void CallLater(std::string methodName, float delaySeconds, std::function<void()> call);
  // Starts a timed routine owned by this component; it runs at once up to its first wait.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  // Engine plumbing.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void VisitRefs(const RefVisitor&) {}
  virtual bool WantsFrame() const { return true; }
  virtual bool WantsFirstFrame() const { return true; }
  virtual bool WantsDebugGui() const { return true; }
  // Whether a pointer click that bubbles up to this object stops here and is told to it.
  virtual bool WantsPointerClick() const { return false; }
  // Engine-side attachment for platform components (colliders, graphics, ...), run before
  // OnCreate and at destruction, so that game code never has to call a base hook.
  virtual void OnAttach() {}
  virtual void OnDetach() {}

  // Per-frame calls off, and on again: a component with nothing to do for a while (a sign far
  // ahead of its runner) leaves the per-frame walk and costs nothing there until it is woken.
  // Woken during the walk, it is still called this frame if the walk has not passed it.
  void setFrameCalls(bool on);
  bool frameCalls() const { return wantsUpdate_; }

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool destroyPending() const { return destroyPending_; }
  std::uint64_t creationOrder() const { return creationOrder_; }

 private:
  friend class Engine;
  friend class SceneObject;

  SceneObject* owner_ = nullptr;  // set by the engine; the owner outlives its components
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool dying_ = false;
  bool wantsUpdate_ = false;   // WantsFrame(), asked once at registration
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
  bool WantsFrame() const override {
    return !std::is_same_v<decltype(&Derived::OnFrame), decltype(&Component::OnFrame)>;
  }
  bool WantsFirstFrame() const override {
    return !std::is_same_v<decltype(&Derived::OnFirstFrame), decltype(&Component::OnFirstFrame)>;
  }
  bool WantsDebugGui() const override {
    return !std::is_same_v<decltype(&Derived::OnDebugGui), decltype(&Component::OnDebugGui)>;
  }
  bool WantsPointerClick() const override {
    return !std::is_same_v<decltype(&Derived::OnPointerClick),
                           decltype(&Component::OnPointerClick)>;
  }
};

}  // namespace hr
