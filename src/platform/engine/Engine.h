// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/LookList.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Time.h"

namespace hr {

// Owns the scene and runs the frame loop. One frame, in order: time advances, input is
// polled (and the main-thread queue drained), first-frame hooks, pointer clicks, per-frame
// hooks in creation order, due delayed calls, timed routines, tweens, trigger enter/exit,
// the debug GUI, deferred destruction, render. Work added during a step runs next frame.
class Engine final {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; there is one at a time.
  static Engine& Current();
  static bool HasCurrent();

  // Objects.
  SceneObject& CreateSceneObject(std::string name, Transform* parent = nullptr);
  // A template kept in the asset library: readable, copyable, never given lifecycle calls.
  SceneObject& CreateAsset(std::string name);
  // Copies an object tree; references inside the tree point at the copies.
  SceneObject& Copy(const SceneObject& original, Transform* parent = nullptr);
  SceneObject& Copy(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                    Transform* parent = nullptr);
  void Destroy(SceneObject& object);  // at the end of the frame
  void Destroy(Component& component);
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);
  void KeepAcrossScenes(SceneObject& object);

  // The first live object of that name, searched over the scene (not the assets).
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindAsset(std::string_view name) const;
  std::vector<SceneObject*> Roots() const;
  std::vector<SceneObject*> Objects() const;

  // Scenes: a switch destroys everything not kept and tells the listeners (old, new).
  void LoadScene(std::string name);
  const std::string& sceneName() const { return sceneName_; }
  using SceneChanged = std::function<void(const std::string&, const std::string&)>;
  void OnSceneChanged(SceneChanged listener) { sceneListeners_.push_back(std::move(listener)); }

  // The frame loop.
  void Tick(float rawDeltaSeconds = Time::kFixedStep);
  void RunFrames(int count, float rawDeltaSeconds = Time::kFixedStep);

  // Systems, called at their points of the frame in installation order.
  template <class T, class... Args>
  T& Install(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systemsByType_[std::type_index(typeid(T))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class T>
  T* Get() const {
    auto it = systemsByType_.find(std::type_index(typeid(T)));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  Scheduler& scheduler() { return scheduler_; }
  // Looks worked out only when someone looks; settled by whoever reads what shows.
  LookList& looks() { return looks_; }
  MainThreadQueue& mainThread() { return mainThread_; }

  // The objects whose watched transforms (Transform::Watch) may have moved since the last
  // call, replacing what `into` held. An object can appear more than once.
  void TakeMovedTransforms(std::vector<ObjectId>& into);

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;

  // The start queue runs in the order in which components were queued (see StartKey), one
  // that waits for its object to be shown keeping its place meanwhile.
  struct StartEntry {
    StartKey key;
    Ref<Component> component;
  };
  struct UpdateEntry {
    std::uint64_t order = 0;  // creation order
    Ref<Component> component;
  };

  SceneObject& Adopt(std::unique_ptr<SceneObject> object, Transform* parent);
  void Register(Component& component);
  void QueueStart(Component& component);
  // A woken component may be due to start or update again now that it is shown or enabled.
  void OnShown(Component& component);
  void JoinUpdates(Component& component);
  void NoteMoved(const SceneObject& object);
  bool NextStart(std::vector<StartEntry>& pending, std::size_t& next, StartEntry& out);
  bool NextUpdate(std::size_t& next, UpdateEntry& out);
  void WakeTree(SceneObject& root);
  void StopTreeRoutines(SceneObject& root);
  void RunStarts();
  void RunUpdates();
  void RunGui();
  void FlushDestroyed();
  void ForEachSystem(void (EngineSystem::*step)(Engine&));
  void Dismantle(SceneObject& object);
  void Dismantle(Component& component);
  SceneObject& CloneTree(const SceneObject& original, std::unordered_map<ObjectId, ObjectId>& remap,
                         std::vector<Component*>& clonedComponents);

  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;

  // Only components that may update are walked: started, shown and enabled ones, in creation
  // order. One that stops qualifying leaves at the next walk; one that qualifies again joins,
  // during a walk still this frame if the walk has not passed it yet.
  std::vector<UpdateEntry> updaters_;
  std::vector<UpdateEntry> joiningUpdaters_;  // for the next walk
  std::vector<UpdateEntry> lateUpdaters_;     // joined ahead of the running walk; a min-heap
  std::vector<UpdateEntry> keptUpdaters_;     // the walk's survivors, swapped in after it
  bool updating_ = false;
  std::uint64_t updateCursor_ = 0;

  // Components woken or shown since the last start pass. One found hidden waits outside the
  // queue until it is shown, so that hidden objects cost nothing frame after frame.
  std::vector<StartEntry> startList_;
  std::vector<StartEntry> lateStarts_;  // shown ahead of the running pass; a min-heap
  bool starting_ = false;
  StartKey startCursor_;
  std::uint64_t queuedByCursor_ = 0;
  std::uint64_t nextStartRoot_ = 1;

  std::vector<Ref<Component>> guiList_;
  std::vector<ObjectId> moved_;
  std::vector<Ref<SceneObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  bool flushing_ = false;
  std::uint64_t nextCreationOrder_ = 1;
  std::string sceneName_ = "Game";
  std::vector<SceneChanged> sceneListeners_;
  Scheduler scheduler_;
  LookList looks_;
  MainThreadQueue mainThread_;
};

}  // namespace hr
