// SPDX-License-Identifier: MIT
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace hr {
namespace {

// Owns the scene's objects and drives them through each frame. Objects enter through Adopt and
// components through Register, which queues them for the start, update and GUI passes; Tick then
// runs those passes between the calls to the installed systems. The queues hold Refs that are
// looked up again before use, because a hook may destroy what a later entry names. Destroy only
// marks and queues, and FlushDestroyed does the removal near the end of the frame, whereas
// DestroyImmediate and LoadScene remove at once. One global pointer gives access to the running
// engine.
Engine* gCurrent = nullptr;

// Lists parents before their children and skips child links that no longer resolve. The result
// holds raw pointers, so it is usable only as long as none of those objects is freed.
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.transform().children())
    if (GameObject* c = child.get()) CollectTree(*c, out);
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

Engine::Engine() {
  assert(!gCurrent && "only one engine may live at a time");
  gCurrent = this;
  // Time and Input are reset through static calls, so a new engine does not start with the state a
  // previous one left.
  Time::Reset();
  Input::Reset();
}

Engine::~Engine() {
  scheduler_.Clear();
  // Destroy hooks run while gCurrent is still set, so they can call Current(). Roots() leaves out
  // templates, which are freed by the clear below without hooks.
  for (GameObject* root : Roots()) DestroyNow(*root);
  objects_.clear();
  // Cleared again because destroy hooks may have scheduled new work.
  scheduler_.Clear();
  for (auto& system : systems_) system->OnSceneCleared(*this);
  systems_.clear();
  gCurrent = nullptr;
}

Engine& Engine::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() {
  return gCurrent != nullptr;
}

GameObject& Engine::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
  // Taken before the move; the object itself stays put on the heap when objects_ grows.
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  if (parent) {
    ref.transform_.parent_ = Ref<GameObject>(&parent->gameObject());
    parent->children_.push_back(Ref<GameObject>(&ref));
  }
  return ref;
}

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
  return Adopt(std::make_unique<GameObject>(*this, std::move(name)), parent);
}

GameObject& Engine::CreateAsset(std::string name) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  // Marked before adoption, so it is a template from the moment it is in objects_. Roots, Objects
  // and Find then pass over it.
  object->isAsset_ = true;
  return Adopt(std::move(object), nullptr);
}

// Numbers the component, lists it for the passes it wants and, on an active object, wakes it
// inside this call. On an inactive object it stays asleep until WakeTree reaches it.
void Engine::Register(Component& component) {
  component.creationOrder_ = nextCreationOrder_++;
  if (component.WantsUpdate()) updateList_.push_back(Ref<Component>(component));
  if (component.WantsGui()) guiList_.push_back(Ref<Component>(component));
  if (component.gameObject().activeInHierarchy()) {
    // Taken first: an Awake may destroy its own object at once (a second singleton).
    const Ref<Component> ref(component);
    // Set before the hooks, so that a WakeTree triggered from inside Awake does not wake the
    // component a second time.
    component.awoken_ = true;
    component.OnAttach();
    component.Awake();
    startList_.push_back(ref);
  }
}

void Engine::WakeTree(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  std::vector<Ref<Component>> sleeping;
  for (GameObject* object : tree)
    for (const auto& c : object->components_)
      if (!c->awoken_) sleeping.push_back(Ref<Component>(c.get()));
  // Wakes in creation order rather than tree order. No hook has run since the Refs were collected,
  // so they can be dereferenced here without a check.
  std::sort(sleeping.begin(), sleeping.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a->creationOrder_ < b->creationOrder_;
  });
  // An Awake may hide or destroy what comes after it; look again before each wake.
  for (const auto& ref : sleeping) {
    Component* c = ref.get();
    if (!c || c->awoken_ || !c->gameObject().activeInHierarchy()) continue;
    c->awoken_ = true;
    c->OnAttach();
    c->Awake();
    startList_.push_back(ref);
  }
}

void Engine::StopTreeRoutines(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* object : tree)
    for (const auto& c : object->components_) scheduler_.StopAll(*c);
}

// Copies one object and recurses into its children, recording old id to new id for objects and
// components. The clone is adopted without a parent; the caller links it. Components are not
// registered here, so no hook runs during the copy. The template mark and the kept-across-scenes
// mark are not copied, so cloning a template gives an ordinary scene object.
GameObject& Engine::CloneTree(const GameObject& original,
                              std::unordered_map<ObjectId, ObjectId>& remap,
                              std::vector<Component*>& clonedComponents) {
  auto copy = std::make_unique<GameObject>(*this, original.name_);
  copy->tag_ = original.tag_;
  copy->activeSelf_ = original.activeSelf_;
  copy->transform_.localPosition_ = original.transform_.localPosition_;
  copy->transform_.localRotation_ = original.transform_.localRotation_;
  copy->transform_.localScale_ = original.transform_.localScale_;
  // Recorded while copy still owns the object; the next line moves it away.
  remap[original.id()] = copy->id();
  GameObject& clone = Adopt(std::move(copy), nullptr);
  for (const auto& c : original.components_) {
    // What is already queued for destruction is left out of the copy, as are such children below.
    if (c->destroyPending_) continue;
    std::unique_ptr<Component> cc = c->Clone();
    remap[c->id()] = cc->id();
    cc->owner_ = &clone;
    clonedComponents.push_back(cc.get());
    clone.components_.push_back(std::move(cc));
  }
  for (const auto& child : original.transform_.children()) {
    const GameObject* c = child.get();
    if (!c || c->destroyPending_) continue;
    GameObject& childClone = CloneTree(*c, remap, clonedComponents);
    childClone.transform_.parent_ = Ref<GameObject>(&clone);
    clone.transform_.children_.push_back(Ref<GameObject>(&childClone));
  }
  return clone;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
  return Instantiate(original, original.transform().position(), original.transform().rotation(),
                     parent);
}

GameObject& Engine::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                Transform* parent) {
  std::unordered_map<ObjectId, ObjectId> remap;
  std::vector<Component*> components;
  GameObject& clone = CloneTree(original, remap, components);
  // References are redirected only once the whole tree is copied, because a component may refer to
  // an object that is cloned after it.
  const RefVisitor visitor(remap);
  for (Component* c : components) c->VisitRefs(visitor);

  // Hold the copy inactive while it is placed so that nothing wakes half-wired.
  const bool active = clone.activeSelf_;
  clone.activeSelf_ = false;
  for (Component* c : components) Register(*c);
  if (parent) {
    clone.transform_.parent_ = Ref<GameObject>(&parent->gameObject());
    parent->children_.push_back(Ref<GameObject>(&clone));
  }
  clone.transform_.setPosition(position);
  clone.transform_.setRotation(rotation);
  clone.activeSelf_ = active;
  // Passing false means the copy counts as inactive until now, so this call can only wake the
  // tree, not stop its routines.
  clone.OnHierarchyActivityMaybeChanged(false);
  return clone;
}

// A repeated call in the same frame does nothing, as the flag is already set. The object stays in
// objects_ until the flush.
void Engine::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyObjects_.push_back(Ref<GameObject>(&object));
}

void Engine::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyComponents_.push_back(Ref<Component>(component));
}

// Hooks run and the memory is freed inside the call, so references to the object are dangling on
// return.
void Engine::DestroyImmediate(GameObject& object) {
  DestroyNow(object);
}
void Engine::DestroyImmediate(Component& component) {
  DestroyNow(component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // The mark goes on the topmost parent, because LoadScene looks at roots only; the whole tree
  // around the object is kept with it.
  GameObject* root = &object;
  while (GameObject* p = root->parentObject()) root = p;
  root->keepAcrossScenes_ = true;
}

void Engine::DestroyNow(Component& component) {
  // Stops re-entry when OnDestroy destroys its own component again.
  if (component.dying_) return;
  component.dying_ = true;
  component.destroyPending_ = true;
  scheduler_.StopAll(component);
  // A component that never woke gets no destroy hooks.
  if (component.awoken_) {
    component.OnDestroy();
    component.OnDetach();
  }
  auto& list = component.owner_->components_;
  // Frees the component, so nothing may touch it after this line.
  std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Engine::DestroyNow(GameObject& root) {
  if (root.dying_) return;
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  // The whole tree is marked before the first hook runs, so a hook that destroys an object of this
  // tree returns at the check above.
  for (GameObject* object : tree) {
    object->dying_ = true;
    object->destroyPending_ = true;
  }
  for (GameObject* object : tree) {
    for (const auto& c : object->components_) {
      c->dying_ = true;
      c->destroyPending_ = true;
      scheduler_.StopAll(*c);
      if (c->awoken_) {
        c->OnDestroy();
        c->OnDetach();
      }
    }
  }
  // Only the root has to be unlinked; the links beneath it disappear with the tree.
  if (Transform* parent = root.transform_.parent()) {
    std::erase(parent->children_, Ref<GameObject>(&root));
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dying_; });
}

void Engine::FlushDestroyed() {
  if (flushing_) return;
  flushing_ = true;
  // A destroy hook may destroy more; keep flushing until the queues stay empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // The queue is swapped out before the walk, so a hook that destroys more fills a fresh list
    // instead of growing the one being iterated.
    auto components = std::exchange(destroyComponents_, {});
    for (auto& ref : components)
      if (Component* c = ref.get()) DestroyNow(*c);
    auto objects = std::exchange(destroyObjects_, {});
    for (auto& ref : objects)
      if (GameObject* o = ref.get()) DestroyNow(*o);
  }
  flushing_ = false;
  // Dead entries leave the update and GUI lists only here, outside their passes, so the index
  // walks in RunUpdates and RunGui do not shift.
  Compact(updateList_);
  Compact(startList_);
  Compact(guiList_);
}

// With duplicate names the object adopted first wins. Inactive objects are found too, and so is
// one queued by Destroy until the flush.
GameObject* Engine::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->dying_ && o->name_ == name && !o->inAssetLibrary()) return o.get();
  return nullptr;
}

GameObject* Engine::FindAsset(std::string_view name) const {
  // Tests the object's own mark, so children of a template are not found by name.
  for (const auto& o : objects_)
    if (o->isAsset_ && o->name_ == name) return o.get();
  return nullptr;
}

// Returns a snapshot, which lets callers destroy roots while walking it although objects_ changes.
std::vector<GameObject*> Engine::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_)
    if (!o->isAsset_ && !o->transform_.parent_) roots.push_back(o.get());
  return roots;
}

std::vector<GameObject*> Engine::Objects() const {
  std::vector<GameObject*> all;
  for (const auto& o : objects_)
    if (!o->inAssetLibrary()) all.push_back(o.get());
  return all;
}

// Destruction is immediate, not deferred to the end of the frame. Systems drop their entries
// before any listener runs, and listeners already see the new name in sceneName().
void Engine::LoadScene(std::string name) {
  for (GameObject* root : Roots())
    if (!root->keepAcrossScenes_) DestroyNow(*root);
  ForEachSystem(&EngineSystem::OnSceneCleared);
  std::string old = std::exchange(sceneName_, std::move(name));
  // Copied so that a listener may add another; the new one is first called at the next switch.
  const auto listeners = sceneListeners_;
  for (const auto& listener : listeners) listener(old, sceneName_);
}

void Engine::RunStarts() {
  // Swapped out first, so a component woken by a Start is queued for the next frame.
  auto pending = std::exchange(startList_, {});
  for (auto& ref : pending) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      startList_.push_back(ref);  // starts when it is next active
      continue;
    }
    c->started_ = true;
    c->Start();
  }
}

void Engine::RunUpdates() {
  // The count is fixed up front: with three entries, a fourth added by an Update waits for the
  // next frame. Indexing is needed because such an addition may reallocate the list.
  const std::size_t count = updateList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = updateList_[i].get();
    if (c && c->started_ && !c->dying_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Engine::RunGui() {
  ForEachSystem(&EngineSystem::RunGui);
  const std::size_t count = guiList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = guiList_[i].get();
    if (c && c->awoken_ && !c->dying_ && c->isActiveAndEnabled()) c->OnGUI();
  }
  ForEachSystem(&EngineSystem::EndGui);
}

// By index: a system installed from a callback joins without upsetting the walk.
void Engine::ForEachSystem(void (EngineSystem::*step)(Engine&)) {
  for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*step)(*this);
}

void Engine::Tick(float rawDeltaSeconds) {
  Time::Advance(rawDeltaSeconds);
  ForEachSystem(&EngineSystem::PollInput);
  Input::BeginFrame();
  // Drained before the start pass, so an active component created by a queued call wakes, starts
  // and can update within this frame.
  mainThread_.Drain();
  RunStarts();
  // A component created by a click wakes at once but has not started, so RunUpdates skips it until
  // the next frame.
  ForEachSystem(&EngineSystem::DispatchPointer);
  RunUpdates();
  scheduler_.RunDueCalls();
  scheduler_.ResumeRoutines();
  ForEachSystem(&EngineSystem::AdvanceTweens);
  ForEachSystem(&EngineSystem::StepTriggers);
  RunGui();
  // Flushed before rendering, so what was destroyed during the frame is gone when the systems
  // draw.
  FlushDestroyed();
  ForEachSystem(&EngineSystem::Render);
}

void Engine::RunFrames(int count, float rawDeltaSeconds) {
  for (int i = 0; i < count; ++i) Tick(rawDeltaSeconds);
}

}  // namespace hr
