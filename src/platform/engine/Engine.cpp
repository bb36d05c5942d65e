// SPDX-License-Identifier: MIT
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"

namespace hr {
namespace {

// Runs a scene: it owns the objects and systems, gives components their lifecycle calls and drives
// them frame by frame through Tick. A component enters through Register, wakes at once if its
// object is shown or later in WakeTree, then waits in the start queue for OnFirstFrame and, if it
// wants frames, joins the update list. Copy builds a whole tree before any of it can wake. Destroy
// only queues, and FlushDestroyed later hands the queue to Dismantle, which runs the destroy hooks
// and frees the memory. Since hooks can change the scene under a running pass, the queues hold
// Refs that are checked again before use, and the cursors tell whether a newcomer still fits into
// the current pass.
Engine* gCurrent = nullptr;

// Lists the tree depth first, a parent ahead of its children, skipping child Refs that have gone
// empty. The pointers are plain, so the list is a snapshot that does not follow later changes to
// the tree.
void CollectTree(SceneObject& root, std::vector<SceneObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.transform().children())
    if (SceneObject* c = child.get()) CollectTree(*c, out);
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

// Time and Input are reached through static calls, so they are reset here to keep one engine's
// state from leaking into the next.
Engine::Engine() {
  assert(!gCurrent && "only one engine may live at a time");
  gCurrent = this;
  Time::Reset();
  Input::Reset();
}

// Live roots are dismantled with their destroy hooks, while asset templates are simply freed by
// clearing objects_. The scheduler is cleared a second time because those hooks may have scheduled
// new work. gCurrent is reset last, so hooks and systems can still call Current() during teardown.
Engine::~Engine() {
  scheduler_.Clear();
  for (SceneObject* root : Roots()) Dismantle(*root);
  objects_.clear();
  scheduler_.Clear();
  for (auto& system : systems_) system->OnSceneCleared(*this);
  systems_.clear();
  gCurrent = nullptr;
}

// Requires a live engine; callers that may run without one ask HasCurrent first.
Engine& Engine::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() {
  return gCurrent != nullptr;
}

// Takes ownership, with ref read before the move; the object keeps its address when objects_
// grows. A parent needs both sides set, the child's link and the parent's child list, before
// RefreshActivity runs.
SceneObject& Engine::Adopt(std::unique_ptr<SceneObject> object, Transform* parent) {
  SceneObject& ref = *object;
  objects_.push_back(std::move(object));
  if (parent) {
    ref.transform_.Link(parent);
    parent->children_.push_back(Ref<SceneObject>(&ref));
  }
  ref.RefreshActivity();
  return ref;
}

SceneObject& Engine::CreateSceneObject(std::string name, Transform* parent) {
  return Adopt(std::make_unique<SceneObject>(*this, std::move(name)), parent);
}

SceneObject& Engine::CreateAsset(std::string name) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  // Set before Adopt so that the first RefreshActivity already sees a template. Roots, Find and
  // Objects leave templates out; FindAsset is the way to look one up.
  object->isAsset_ = true;
  return Adopt(std::move(object), nullptr);
}

// Hands out the creation order that later sorts waking and updates. A component on a hidden object
// gets its number and its debug GUI entry here, but its hooks wait for WakeTree.
void Engine::Register(Component& component) {
  component.creationOrder_ = nextCreationOrder_++;
  component.wantsUpdate_ = component.WantsFrame();
  if (component.WantsDebugGui()) guiList_.push_back(Ref<Component>(component));
  if (component.sceneObject().isShown()) {
    // Taken first: an OnCreate may destroy its own object at once (a second singleton).
    const Ref<Component> ref(component);
    // Set before the hooks, so that a WakeTree triggered from inside them does not wake this
    // component twice.
    component.awoken_ = true;
    component.OnAttach();
    component.OnCreate();
    // Queued only if the creation hook left it alive.
    if (Component* alive = ref.get()) QueueStart(*alive);
  }
}

// Outside a start pass each component gets the next root key. During a pass the key derives from
// the running component's key, with 1 for the first one it queues, 2 for the second, so newcomers
// sort by who queued them. Either way the entry goes to startList_, which the running pass has
// already emptied, and so starts in the next pass.
void Engine::QueueStart(Component& component) {
  if (starting_) {
    component.startKey_ = startCursor_.Then(++queuedByCursor_);
  } else {
    component.startKey_ = StartKey{nextStartRoot_++, {}};
  }
  startList_.push_back({component.startKey_, Ref<Component>(component)});
}

void Engine::OnShown(Component& component) {
  if (!component.awoken_ || component.dying_ || !component.isEnabledAndShown()) return;
  // A parked component keeps its old key. If the running pass has not reached that key it starts
  // in this pass through the heap, otherwise in the next one.
  if (component.startParked_) {
    component.startParked_ = false;
    StartEntry entry{component.startKey_, Ref<Component>(component)};
    if (starting_ && startCursor_ < entry.key) {
      lateStarts_.push_back(std::move(entry));
      std::push_heap(lateStarts_.begin(), lateStarts_.end(),
                     [](const StartEntry& a, const StartEntry& b) { return b.key < a.key; });
    } else {
      startList_.push_back(std::move(entry));
    }
  }
  if (component.started_) JoinUpdates(component);
}

void Engine::JoinUpdates(Component& component) {
  // updateQueued_ stays true while an entry sits in any of the update lists, which keeps a
  // component from being walked twice in a frame.
  if (!component.wantsUpdate_ || component.updateQueued_) return;
  component.updateQueued_ = true;
  UpdateEntry entry{component.creationOrder_, Ref<Component>(component)};
  // With the walk at order 5, a component of order 8 that is shown now still updates this frame,
  // while one of order 3 has been passed and waits for the next.
  if (updating_ && component.creationOrder_ > updateCursor_) {
    lateUpdaters_.push_back(entry);
    std::push_heap(lateUpdaters_.begin(), lateUpdaters_.end(),
                   [](const UpdateEntry& a, const UpdateEntry& b) { return a.order > b.order; });
  } else {
    joiningUpdaters_.push_back(entry);
  }
}

void Engine::NoteMoved(const SceneObject& object) {
  moved_.push_back(object.id());
}

void Engine::TakeMovedTransforms(std::vector<ObjectId>& into) {
  into.clear();
  // Swapping hands the caller the list and keeps the caller's old buffer for new entries, so
  // repeated calls with the same vector reuse memory.
  std::swap(into, moved_);
}

// Components that woke earlier only rejoin their queues; the others get their creation hooks, in
// creation order across the whole tree rather than object by object.
void Engine::WakeTree(SceneObject& root) {
  std::vector<SceneObject*> tree;
  CollectTree(root, tree);
  std::vector<Ref<Component>> sleeping;
  std::vector<Ref<Component>> woken;
  for (SceneObject* object : tree)
    for (const auto& c : object->components_)
      (c->awoken_ ? woken : sleeping).push_back(Ref<Component>(c.get()));
  for (const auto& ref : woken)
    if (Component* c = ref.get()) OnShown(*c);
  // The comparison dereferences the Refs unchecked. That holds because OnShown above only queues
  // and runs no component hook.
  std::sort(sleeping.begin(), sleeping.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    return a->creationOrder_ < b->creationOrder_;
  });
  // An OnCreate may hide or destroy what comes after it; look again before each wake.
  for (const auto& ref : sleeping) {
    Component* c = ref.get();
    if (!c || c->awoken_ || !c->sceneObject().isShown()) continue;
    c->awoken_ = true;
    c->OnAttach();
    c->OnCreate();
    if ((c = ref.get())) QueueStart(*c);
  }
}

void Engine::StopTreeRoutines(SceneObject& root) {
  std::vector<SceneObject*> tree;
  CollectTree(root, tree);
  for (SceneObject* object : tree)
    for (const auto& c : object->components_) scheduler_.StopAll(*c);
}

// Copies name, tag, active flag, local transform and components, then recurses. The asset and
// keep-across-scenes flags are not copied, so a copy of a template is an ordinary scene object.
// Anything already marked for destruction is left out. Components are collected but not
// registered, since their references can be remapped only once the whole tree exists and remap is
// complete.
SceneObject& Engine::CloneTree(const SceneObject& original,
                               std::unordered_map<ObjectId, ObjectId>& remap,
                               std::vector<Component*>& clonedComponents) {
  auto copy = std::make_unique<SceneObject>(*this, original.name_);
  copy->tag_ = original.tag_;
  copy->activeFlag_ = original.activeFlag_;
  copy->transform_.localPosition_ = original.transform_.localPosition_;
  copy->transform_.localRotation_ = original.transform_.localRotation_;
  copy->transform_.localScale_ = original.transform_.localScale_;
  remap[original.id()] = copy->id();
  SceneObject& clone = Adopt(std::move(copy), nullptr);
  for (const auto& c : original.components_) {
    if (c->destroyPending_) continue;
    std::unique_ptr<Component> cc = c->Clone();
    remap[c->id()] = cc->id();
    cc->owner_ = &clone;
    clonedComponents.push_back(cc.get());
    clone.components_.push_back(std::move(cc));
  }
  for (const auto& child : original.transform_.children()) {
    const SceneObject* c = child.get();
    if (!c || c->destroyPending_) continue;
    SceneObject& childClone = CloneTree(*c, remap, clonedComponents);
    childClone.transform_.Link(&clone.transform_);
    clone.transform_.children_.push_back(Ref<SceneObject>(&childClone));
    childClone.RefreshActivity();
  }
  return clone;
}

// Takes the placement from position() and rotation() instead of the local fields, so a new parent
// does not carry its own offset into the request.
SceneObject& Engine::Copy(const SceneObject& original, Transform* parent) {
  return Copy(original, original.transform().position(), original.transform().rotation(), parent);
}

SceneObject& Engine::Copy(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                          Transform* parent) {
  std::unordered_map<ObjectId, ObjectId> remap;
  std::vector<Component*> components;
  SceneObject& clone = CloneTree(original, remap, components);
  const RefVisitor visitor(remap);
  // Must follow the whole of CloneTree: a reference may point to an object cloned later than the
  // component that holds it.
  for (Component* c : components) c->VisitRefs(visitor);

  // Hold the copy inactive while it is placed so that nothing wakes half-wired.
  const bool active = clone.activeFlag_;
  clone.activeFlag_ = false;
  clone.RefreshActivity();
  // Parents come before children in this list, so creation order, and with it waking and updates,
  // follows the tree.
  for (Component* c : components) Register(*c);
  if (parent) {
    clone.transform_.Link(parent);
    parent->children_.push_back(Ref<SceneObject>(&clone));
  }
  clone.transform_.setPosition(position);
  clone.transform_.setRotation(rotation);
  clone.activeFlag_ = active;
  clone.RefreshActivity();
  // Passing false states that the copy was not shown before, so showing it now counts as a change.
  // The tree is linked and placed by this point, and creation hooks can read its final position.
  clone.OnHierarchyActivityMaybeChanged(false);
  return clone;
}

// Marks and queues; the flag keeps a second call from queueing the object again. If DestroyNow
// gets there first, the flush finds an empty Ref and skips it.
void Engine::Destroy(SceneObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  destroyObjects_.push_back(Ref<SceneObject>(&object));
}

void Engine::Destroy(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  destroyComponents_.push_back(Ref<Component>(component));
}

void Engine::DestroyNow(SceneObject& object) {
  Dismantle(object);
}
void Engine::DestroyNow(Component& component) {
  Dismantle(component);
}

// Marks the topmost ancestor, because LoadScene checks the flag on roots only. Keeping a child
// therefore keeps its whole tree.
void Engine::KeepAcrossScenes(SceneObject& object) {
  SceneObject* root = &object;
  while (SceneObject* p = root->parentObject()) root = p;
  root->keepAcrossScenes_ = true;
}

// dying_ is set first, so a destroy hook that destroys its own component again returns at once.
// Hooks run only if the component ever woke. The final erase frees it, and the caller's reference
// is dead afterwards.
void Engine::Dismantle(Component& component) {
  if (component.dying_) return;
  component.dying_ = true;
  component.destroyPending_ = true;
  scheduler_.StopAll(component);
  if (component.awoken_) {
    component.OnDestroyed();
    component.OnDetach();
  }
  auto& list = component.owner_->components_;
  std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

void Engine::Dismantle(SceneObject& root) {
  if (root.dying_) return;
  std::vector<SceneObject*> tree;
  CollectTree(root, tree);
  // The whole tree is marked before any hook runs, so a hook that destroys another object of the
  // same tree finds it dying and does nothing.
  for (SceneObject* object : tree) {
    object->dying_ = true;
    object->destroyPending_ = true;
  }
  for (SceneObject* object : tree) {
    for (const auto& c : object->components_) {
      c->dying_ = true;
      c->destroyPending_ = true;
      scheduler_.StopAll(*c);
      if (c->awoken_) {
        c->OnDestroyed();
        c->OnDetach();
      }
    }
  }
  // The parent's child entry is removed before the objects are freed.
  if (Transform* parent = root.transform_.parent()) {
    std::erase(parent->children_, Ref<SceneObject>(&root));
  }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->dying_; });
}

void Engine::FlushDestroyed() {
  // The outer call's loop picks up whatever is queued meanwhile, so a nested call has nothing to
  // do.
  if (flushing_) return;
  flushing_ = true;
  const bool destroyedAny = !destroyObjects_.empty() || !destroyComponents_.empty();
  // A destroy hook may destroy more; keep flushing until the queues stay empty.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    auto components = std::exchange(destroyComponents_, {});
    for (auto& ref : components)
      if (Component* c = ref.get()) Dismantle(*c);
    auto objects = std::exchange(destroyObjects_, {});
    for (auto& ref : objects)
      if (SceneObject* o = ref.get()) Dismantle(*o);
  }
  flushing_ = false;
  // Empty GUI entries left by DestroyNow stay until a deferred destruction triggers this; RunGui
  // skips them until then.
  if (destroyedAny) Compact(guiList_);
}

SceneObject* Engine::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->dying_ && o->name_ == name && !o->inAssetLibrary()) return o.get();
  return nullptr;
}

SceneObject* Engine::FindAsset(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->isAsset_ && o->name_ == name) return o.get();
  return nullptr;
}

// Includes objects that are marked for destruction but not yet dismantled.
std::vector<SceneObject*> Engine::Roots() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_)
    if (!o->isAsset_ && !o->transform_.parentLink_) roots.push_back(o.get());
  return roots;
}

std::vector<SceneObject*> Engine::Objects() const {
  std::vector<SceneObject*> all;
  for (const auto& o : objects_)
    if (!o->inAssetLibrary()) all.push_back(o.get());
  return all;
}

// Takes effect inside the call, not at the end of the frame. Systems drop their entries before the
// listeners hear of the switch. From the initial scene, LoadScene("Menu") gives listeners "Game"
// and "Menu".
void Engine::LoadScene(std::string name) {
  for (SceneObject* root : Roots())
    if (!root->keepAcrossScenes_) Dismantle(*root);
  ForEachSystem(&EngineSystem::OnSceneCleared);
  std::string old = std::exchange(sceneName_, std::move(name));
  // Copied because a listener may add another, which could reallocate the vector being walked. The
  // new one is first called at the next switch.
  const auto listeners = sceneListeners_;
  for (const auto& listener : listeners) listener(old, sceneName_);
}

// The queue in key order, with the components shown during the pass ahead of it merged in.
bool Engine::NextStart(std::vector<StartEntry>& pending, std::size_t& next, StartEntry& out) {
  // The reversed comparison makes the standard heap yield the smallest key first, and must match
  // the one used for push_heap in OnShown.
  const auto later = [](const StartEntry& a, const StartEntry& b) { return b.key < a.key; };
  const bool fromLate = !lateStarts_.empty() &&
                        (next == pending.size() || lateStarts_.front().key < pending[next].key);
  if (fromLate) {
    std::pop_heap(lateStarts_.begin(), lateStarts_.end(), later);
    out = std::move(lateStarts_.back());
    lateStarts_.pop_back();
    return true;
  }
  if (next == pending.size()) return false;
  out = std::move(pending[next++]);
  return true;
}

void Engine::RunStarts() {
  if (startList_.empty()) return;
  std::vector<StartEntry> pending = std::exchange(startList_, {});
  // Sorting is needed because a parked component returns with its old key: one parked at root 3
  // goes ahead of a newer one at root 7, though it was appended later.
  std::sort(pending.begin(), pending.end(),
            [](const StartEntry& a, const StartEntry& b) { return a.key < b.key; });
  starting_ = true;
  std::size_t next = 0;
  StartEntry entry;
  while (NextStart(pending, next, entry)) {
    Component* c = entry.component.get();
    if (!c || c->started_) continue;
    if (!c->isEnabledAndShown()) {
      c->startParked_ = true;  // starts when it is next shown (OnShown)
      continue;
    }
    // Set before the hook: if OnFirstFrame hides and shows its own object, OnShown sees a started
    // component and lets it join the updates.
    c->started_ = true;
    startCursor_ = std::move(entry.key);
    queuedByCursor_ = 0;
    c->OnFirstFrame();
    if ((c = entry.component.get())) {
      c->startKey_ = {};
      // Starts run before updates in Tick, so a component gets its first OnFrame in the same frame
      // as OnFirstFrame.
      if (!c->dying_ && c->isEnabledAndShown()) JoinUpdates(*c);
    }
  }
  starting_ = false;
  startCursor_ = {};
}

// Merges two sources by creation order. With 9 next in updaters_ and 8 on the heap, 8 comes out
// first.
bool Engine::NextUpdate(std::size_t& next, UpdateEntry& out) {
  const auto later = [](const UpdateEntry& a, const UpdateEntry& b) { return a.order > b.order; };
  const bool fromLate =
      !lateUpdaters_.empty() &&
      (next == updaters_.size() || lateUpdaters_.front().order < updaters_[next].order);
  if (fromLate) {
    std::pop_heap(lateUpdaters_.begin(), lateUpdaters_.end(), later);
    out = lateUpdaters_.back();
    lateUpdaters_.pop_back();
    return true;
  }
  if (next == updaters_.size()) return false;
  out = updaters_[next++];
  return true;
}

void Engine::RunUpdates() {
  if (!joiningUpdaters_.empty()) {
    const auto byOrder = [](const UpdateEntry& a, const UpdateEntry& b) {
      return a.order < b.order;
    };
    // Both ranges must be sorted for inplace_merge; updaters_ already is, because the previous
    // walk kept its survivors in order.
    std::sort(joiningUpdaters_.begin(), joiningUpdaters_.end(), byOrder);
    const auto middle =
        updaters_.insert(updaters_.end(), joiningUpdaters_.begin(), joiningUpdaters_.end());
    std::inplace_merge(updaters_.begin(), middle, updaters_.end(), byOrder);
    joiningUpdaters_.clear();
  }
  std::vector<UpdateEntry>& kept = keptUpdaters_;
  kept.clear();
  updating_ = true;
  std::size_t next = 0;
  UpdateEntry entry;
  while (NextUpdate(next, entry)) {
    // Set before the entry is examined, so a component that requalifies during its own OnFrame is
    // not placed ahead of the walk again.
    updateCursor_ = entry.order;
    Component* c = entry.component.get();
    if (!c) continue;
    if (!c->wantsUpdate_ || !c->started_ || c->dying_ || !c->isEnabledAndShown()) {
      c->updateQueued_ = false;  // joins again when it is shown, enabled or woken
      continue;
    }
    // Kept before OnFrame runs; if the hook destroys or hides the component, the next walk drops
    // the entry.
    kept.push_back(entry);
    c->OnFrame();
  }
  updating_ = false;
  std::swap(updaters_, kept);
}

void Engine::RunGui() {
  ForEachSystem(&EngineSystem::RunGui);
  // The count is fixed up front and entries are read by index, because OnDebugGui may add
  // components that grow the list. Those draw from the next frame on.
  const std::size_t count = guiList_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = guiList_[i].get();
    if (c && c->awoken_ && !c->dying_ && c->isEnabledAndShown()) c->OnDebugGui();
  }
  ForEachSystem(&EngineSystem::EndGui);
}

// By index: a system installed from a callback joins without upsetting the walk.
void Engine::ForEachSystem(void (EngineSystem::*step)(Engine&)) {
  for (std::size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*step)(*this);
}

// The order of calls is the contract that components rely on. FlushDestroyed comes after the last
// component hooks and before Render, so an object destroyed during the frame is gone before
// drawing.
void Engine::Tick(float rawDeltaSeconds) {
  Time::Advance(rawDeltaSeconds);
  ForEachSystem(&EngineSystem::PollInput);
  Input::BeginFrame();
  mainThread_.Drain();
  RunStarts();
  ForEachSystem(&EngineSystem::DispatchPointer);
  RunUpdates();
  scheduler_.RunDueCalls();
  scheduler_.ResumeRoutines();
  ForEachSystem(&EngineSystem::AdvanceTweens);
  ForEachSystem(&EngineSystem::StepTriggers);
  RunGui();
  FlushDestroyed();
  ForEachSystem(&EngineSystem::Render);
}

// A count of zero or less runs nothing.
void Engine::RunFrames(int count, float rawDeltaSeconds) {
  for (int i = 0; i < count; ++i) Tick(rawDeltaSeconds);
}

}  // namespace hr
