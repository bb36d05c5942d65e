// SPDX-License-Identifier: MIT
#include "platform/engine/Scheduler.h"

#include <algorithm>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace hr {

// Runs delayed calls and routines on scaled time, each tied to its component by a Ref. CallLater
// keeps calls_ sorted, so RunDueCalls can cut off the due front part and run it as a batch. Start
// runs a routine at once up to its first wait and stores it only if it is still alive;
// ResumeRoutines later resumes the stored ones whose wait is over. During that pass entries are
// emptied, not erased, so that indices keep their meaning.
void Scheduler::CallLater(Component& owner, std::string methodName, float delaySeconds,
                          std::function<void()> call) {
  // A negative delay counts as zero. The sequence number keeps calls with the same due time in the
  // order they were scheduled.
  Call entry{Ref<Component>(owner), std::move(methodName),
             Time::time() + std::max(0.0f, delaySeconds), nextSequence_++, std::move(call)};
  auto at = std::upper_bound(calls_.begin(), calls_.end(), entry, [](const Call& a, const Call& b) {
    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
  });
  calls_.insert(at, std::move(entry));
}

void Scheduler::RunDueCalls() {
  const double now = Time::time();
  auto end = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.due > now; });
  // Take the due batch out first: calls scheduled while it runs wait for the next frame.
  std::vector<Call> due(std::make_move_iterator(calls_.begin()), std::make_move_iterator(end));
  calls_.erase(calls_.begin(), end);
  for (Call& call : due) {
    Component* owner = call.owner.get();
    // Checked per call, not once for the batch: an earlier call may have destroyed this owner.
    if (!owner || owner->destroyPending()) continue;
    invoked_.Emit(*owner, call.name);
    call.call();
  }
}

bool Scheduler::IsCallPending(const Component& owner, std::string_view methodName) const {
  // The running batch has already left calls_, so a call that is executing no longer counts as
  // pending.
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return c.owner.id() == owner.id() && c.name == methodName;
  });
}

// Runs a routine up to its next wait; false once it has finished.
bool Scheduler::Advance(Routine& routine) {
  routine.promise().wait = Routine::Wait::None;
  routine.Resume();
  if (auto error = routine.promise().error) {
    routine.promise().error = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Debug::Log(std::string("routine failed: ") + e.what());
    }
    return false;
  }
  return !routine.done();
}

void Scheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return;
  routine.promise().virtualTime = Time::time();
  if (!Advance(routine)) return;
  routines_.push_back({Ref<Component>(owner), std::move(routine)});
}

void Scheduler::StopAll(const Component& owner) {
  if (!resuming_) {
    std::erase_if(routines_, [&](const Running& r) { return r.owner.id() == owner.id(); });
    return;
  }
  // Mid-pass: the vector must keep its shape; the running routine is dropped once it yields.
  for (Running& r : routines_)
    if (r.owner.id() == owner.id()) r.routine = Routine();
  stoppedDuringPass_.push_back(owner.id());
}

void Scheduler::ResumeRoutines() {
  const double now = Time::time();
  const std::int64_t frame = Time::frameCount();
  const std::size_t count = routines_.size();  // routines started now wait for next frame
  resuming_ = true;
  stoppedDuringPass_.clear();
  for (std::size_t i = 0; i < count; ++i) {
    Running& r = routines_[i];
    Component* owner = r.owner.get();
    if (!owner || owner->destroyPending() || !owner->sceneObject().isShown()) {
      r.routine = Routine();
      continue;
    }
    auto& promise = r.routine.promise();
    if (promise.wait == Routine::Wait::Frame) {
      if (frame < promise.wakeFrame) continue;
      promise.virtualTime = now;
    } else if (promise.wait == Routine::Wait::Seconds) {
      if (now < promise.wakeTime) continue;
      // Counts from the due time, not from now: a wait due at 1.00 but resumed at 1.02 leaves 1.00
      // here, so a following wait of 0.5 s ends at 1.50.
      promise.virtualTime = promise.wakeTime;
    }
    // Resuming may start routines and so grow the vector: keep no reference across it.
    const ObjectId ownerId = r.owner.id();
    Routine routine = std::move(r.routine);
    const bool alive = Advance(routine);
    const bool stopped = std::find(stoppedDuringPass_.begin(), stoppedDuringPass_.end(), ownerId) !=
                         stoppedDuringPass_.end();
    // A finished or stopped routine is not put back; the local destroys its coroutine at the end
    // of this turn.
    if (alive && !stopped) routines_[i].routine = std::move(routine);
  }
  resuming_ = false;
  // Erasing inside the loop would shift the entries it has yet to visit.
  std::erase_if(routines_, [](const Running& r) { return !r.routine.valid(); });
}

void Scheduler::Clear() {
  calls_.clear();
  routines_.clear();
}

}  // namespace hr
