// SPDX-License-Identifier: MIT
#include "platform/engine/Tweens.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace hr {
namespace {

// Runs timed changes to values: each tween is an Entry whose begin function reads any start value
// it needs and returns a writer, which is then called with eased curve positions until the
// repetitions run out. Handles carry just an id and look their entry up through the current
// engine's runner, so a stale one finds nothing. AdvanceTweens steps the entries, and Finish ends
// one early. Both mark entries dead instead of erasing them; Compact removes the dead once no walk
// over the list is in progress.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int kMinimumVibrato = 1;  // swings over a punch

// Starts at 1, so the id 0 of a default handle matches no entry. Growing ids also keep entries_
// sorted as Add appends, which the binary search in Find relies on.
std::uint64_t gNextTweenId = 1;

struct PunchShape {
  glm::vec3 punch;
  int vibrato;
  float elasticity;
  bool snapping;
};

// Offset from the start at curve position p: a wave of `vibrato` swings whose backward
// halves are scaled by elasticity, fading linearly to nothing at the end.
glm::vec3 PunchOffset(const PunchShape& shape, float p) {
  // The negated test also sends a NaN position to zero. In between, with vibrato 1 and elasticity
  // 0.5, p = 0.25 gives a wave of 1 and an offset of 0.75 times punch; p = 0.75 gives a wave of
  // -1, scaled to -0.5, and an offset of -0.125 times punch.
  if (!(p > 0.0f) || p >= 1.0f) return glm::vec3(0.0f);
  float wave = std::sin(kTwoPi * static_cast<float>(shape.vibrato) * p);
  if (wave < 0.0f) wave *= shape.elasticity;
  const glm::vec3 offset = shape.punch * (wave * (1.0f - p));
  return shape.snapping ? glm::round(offset) : offset;
}

}  // namespace

// An empty `write` means the tween has not begun. Step and Finish swap `begin` out as they call
// it, so the start value is read once. Entries sit behind unique_ptr, so a reference to one
// survives growth of the list.
struct Tweens::Entry {
  std::uint64_t id = 0;
  Target target;
  float duration = 0.0f;  // seconds of one repetition
  Begin begin;
  Writer write;  // set once the tween has begun
  std::function<void()> onComplete;
  const char* kind = "tween";
  Ease ease = kDefaultEase;
  double delayLeft = 0.0;  // seconds before it begins
  int loops = 1;           // negative: endless
  LoopType loopType = LoopType::Restart;
  bool ignoreScale = false;
  bool paused = false;
  bool dead = false;  // completed, killed or lost its target; erased after the pass
  std::int64_t bornFrame = 0;
  std::int64_t loopsDone = 0;
  double elapsed = 0.0;  // seconds into the current repetition

  bool endless() const { return loops < 0; }
  // Curve position that the last repetition ends on.
  float FinalPosition() const {
    // A yoyo of 2 loops ends on a backward run, at 0; one of 3 ends at 1. The result skips the
    // ease, so the last write lands on the plain start or end value.
    const bool backwards = loopType == LoopType::Yoyo && std::max(loops, 1) % 2 == 0;
    return backwards ? 0.0f : 1.0f;
  }
  float CurrentPosition() const {
    const float t = duration > 0.0f ? static_cast<float>(elapsed / duration) : 1.0f;
    // loopsDone counts finished repetitions, so an odd count means a backward one is running. Time
    // is mirrored before easing: a quarter of the way into it, the ease is evaluated at 0.75.
    const bool backwards = loopType == LoopType::Yoyo && loopsDone % 2 == 1;
    return Evaluate(ease, backwards ? 1.0f - t : t);
  }
};

// Tween handle.

Tween& Tween::SetEase(Ease ease) {
  if (Tweens* runner = Tweens::Current())
    if (auto* e = runner->Find(id_)) e->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Ignored once the tween has begun, since Step looks at delayLeft only while `write` is empty.
  if (Tweens* runner = Tweens::Current())
    if (auto* e = runner->Find(id_); e && !e->write) e->delayLeft = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (Tweens* runner = Tweens::Current()) {
    if (auto* e = runner->Find(id_)) {
      // Zero becomes one repetition, and -5 is stored as -1.
      e->loops = loops < 0 ? -1 : std::max(loops, 1);
      e->loopType = type;
    }
  }
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (Tweens* runner = Tweens::Current())
    if (auto* e = runner->Find(id_)) e->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreScale) {
  if (Tweens* runner = Tweens::Current())
    if (auto* e = runner->Find(id_)) e->ignoreScale = ignoreScale;
  return *this;
}

bool Tween::IsActive() const {
  const Tweens* runner = Tweens::Current();
  const auto* e = runner ? runner->Find(id_) : nullptr;
  // The target is checked here as well, because a lost target marks the entry dead only at the
  // next step or scene clear, and the handle must read as inactive before that.
  return e && Tweens::Alive(e->target);
}

bool Tween::IsPlaying() const {
  const Tweens* runner = Tweens::Current();
  const auto* e = runner ? runner->Find(id_) : nullptr;
  return e && !e->paused && Tweens::Alive(e->target);
}

void Tween::Pause() {
  if (Tweens* runner = Tweens::Current())
    if (auto* e = runner->Find(id_)) e->paused = true;
}

void Tween::Play() {
  if (Tweens* runner = Tweens::Current())
    if (auto* e = runner->Find(id_)) e->paused = false;
}

void Tween::Kill(bool complete) {
  if (Tweens* runner = Tweens::Current())
    if (auto* e = runner->Find(id_)) runner->Finish(*e, complete);
}

// Runner.

Tweens::Tweens() = default;
// Defined here, where Entry is a complete type: destroying the unique_ptrs needs it, and the
// header only declares it.
Tweens::~Tweens() = default;

Tweens& Tweens::Instance() {
  Tweens* runner = Current();
  assert(runner && "no tween runner: install one with engine.Install<Tweens>()");
  return *runner;
}

Tweens* Tweens::Current() {
  return Engine::HasCurrent() ? Engine::Current().Get<Tweens>() : nullptr;
}

Tweens::Target Tweens::On(SceneObject& object) {
  return {Ref<SceneObject>(object), {}};
}

Tweens::Target Tweens::On(Component& component) {
  return {Ref<SceneObject>(component.sceneObject()), Ref<Component>(component)};
}

bool Tweens::Alive(const Target& target) {
  const SceneObject* object = target.object.get();
  if (!object || object->destroyPending()) return false;
  // On(SceneObject&) leaves the component handle empty, so a null id means there is no component
  // to check. Testing get() alone would not tell that case from a component that is gone.
  if (target.component.id().IsNull()) return true;
  const Component* component = target.component.get();
  return component && !component->destroyPending();
}

Tween Tweens::Add(Target target, float duration, const char* kind, Begin begin) {
  auto entry = std::make_unique<Entry>();
  entry->id = gNextTweenId++;
  entry->kind = kind;
  entry->target = target;
  // Negative durations become zero, and with zero as the first argument so does NaN. Step
  // completes a finite zero-length tween in the same step that begins it.
  entry->duration = std::max(0.0f, duration);
  entry->begin = std::move(begin);
  entry->bornFrame = Time::frameCount();
  const Tween handle(entry->id);
  entries_.push_back(std::move(entry));
  return handle;
}

Tween Tweens::ScaleTo(SceneObject& target, glm::vec3 scale, float duration) {
  const Ref<SceneObject> ref(target);
  // The begin function uses `ref` unchecked because Step and Finish test Alive before calling it.
  // The writer checks for itself, since the object may be gone by the time it runs.
  return Add(On(target), duration, "scale", [ref, scale]() -> Writer {
    const glm::vec3 from = ref->transform().localScale();
    return [ref, from, scale](float p) {
      if (SceneObject* o = ref.get()) o->transform().setLocalScale(Lerp(from, scale, p));
    };
  });
}

Tween Tweens::GlideTo(SceneObject& target, glm::vec3 position, float duration) {
  const Ref<SceneObject> ref(target);
  return Add(On(target), duration, "move", [ref, position]() -> Writer {
    const glm::vec3 from = ref->transform().localPosition();
    return [ref, from, position](float p) {
      if (SceneObject* o = ref.get()) o->transform().setLocalPosition(Lerp(from, position, p));
    };
  });
}

Tween Tweens::PunchPosition(SceneObject& target, glm::vec3 punch, float duration, int vibrato,
                            float elasticity, bool snapping) {
  const Ref<SceneObject> ref(target);
  const PunchShape shape{punch, std::max(vibrato, kMinimumVibrato),
                         std::clamp(elasticity, 0.0f, 1.0f), snapping};
  return Add(On(target), duration, "punch", [ref, shape]() -> Writer {
    // Each write sets this start plus an offset instead of adding to the current position, so
    // offsets do not pile up. Other changes to the local position during the punch are
    // overwritten.
    const glm::vec3 start = ref->transform().localPosition();
    return [ref, start, shape](float p) {
      if (SceneObject* o = ref.get())
        o->transform().setLocalPosition(start + PunchOffset(shape, p));
    };
  });
}

Tween Tweens::Punch(SceneObject& owner, glm::vec3 punch, float duration, int vibrato,
                    float elasticity, bool snapping, std::function<void(glm::vec3)> apply) {
  const PunchShape shape{punch, std::max(vibrato, kMinimumVibrato),
                         std::clamp(elasticity, 0.0f, 1.0f), snapping};
  return Add(On(owner), duration, [shape, apply = std::move(apply)]() -> Writer {
    return [shape, apply](float p) {
      if (apply) apply(PunchOffset(shape, p));
    };
  });
}

Tween Tweens::FloatTo(SceneObject& owner, float from, float to, float duration,
                      std::function<void(float)> setter) {
  // Unlike ScaleTo, both ends are fixed at the call, so a delay does not change the start value.
  return Add(On(owner), duration, "float", [from, to, setter = std::move(setter)]() -> Writer {
    return [from, to, setter](float p) {
      if (setter) setter(Lerp(from, to, p));
    };
  });
}

Tweens::Entry* Tweens::Find(std::uint64_t id) {
  return const_cast<Entry*>(std::as_const(*this).Find(id));
}

const Tweens::Entry* Tweens::Find(std::uint64_t id) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const auto& e, std::uint64_t wanted) { return e->id < wanted; });
  // A dead entry counts as absent although it may stay in the list until the walks are over, so
  // handles cannot change or finish it again.
  if (it == entries_.end() || (*it)->id != id || (*it)->dead) return nullptr;
  return it->get();
}

void Tweens::Finish(Entry& entry, bool complete) {
  if (entry.dead) return;
  // Marked before user code runs, so a callback that kills the same tween finds nothing to do and
  // completion happens once.
  entry.dead = true;
  if (!complete || entry.endless() || !Alive(entry.target)) return;
  // A tween completed while still waiting out its delay begins now, because the writer comes from
  // the begin function.
  if (!entry.write) {
    entry.write = std::exchange(entry.begin, nullptr)();
    Announce(entry, Event::Phase::Started);
  }
  // Take the callback before running user code: it may make or kill tweens.
  auto callback = std::exchange(entry.onComplete, nullptr);
  entry.write(entry.FinalPosition());
  Announce(entry, Event::Phase::Completed);
  if (callback) callback();
}

void Tweens::Step(Entry& entry, float deltaSeconds) {
  if (entry.dead) return;
  if (!Alive(entry.target)) {
    entry.dead = true;  // even when paused, so that a forgotten tween does not linger
    return;
  }
  // The pause is tested before the delay, so a paused tween's delay does not run down either. The
  // frame test keeps time in the frame that made the tween from counting towards its delay or its
  // length.
  if (entry.paused || Time::frameCount() <= entry.bornFrame) return;
  double time = deltaSeconds;
  if (!entry.write) {
    // With 0.3 s of delay left and a step of 0.5 s, the tween begins now and gets 0.2 s. A step
    // equal to the delay begins it with no time elapsed.
    if (time < entry.delayLeft) {
      entry.delayLeft -= time;
      return;
    }
    time -= entry.delayLeft;  // the delay's overshoot is the tween's first time
    entry.delayLeft = 0.0;
    entry.write = std::exchange(entry.begin, nullptr)();
    Announce(entry, Event::Phase::Started);
  }
  entry.elapsed += time;
  bool finished = false;
  if (entry.duration <= 0.0f || entry.elapsed >= entry.duration) {
    // Whole repetitions passed in this step; the rest carries into the next one.
    const double whole =
        entry.duration > 0.0f ? std::floor(entry.elapsed / entry.duration) : entry.loops;
    // With a duration of 0.5 and 1.2 s elapsed, whole is 2: a tween of 5 loops counts 2 more and
    // keeps 0.2 s, while one of 2 loops finishes. For a zero duration whole equals loops, so a
    // finite tween finishes at once.
    if (!entry.endless() && entry.loopsDone + whole >= entry.loops) {
      finished = true;
    } else if (entry.duration > 0.0f) {
      entry.loopsDone += static_cast<std::int64_t>(whole);
      entry.elapsed -= whole * entry.duration;
    } else {
      ++entry.loopsDone;  // an endless zero-length tween takes one repetition a step
      entry.elapsed = 0.0;
    }
  }
  if (!finished) {
    entry.write(entry.CurrentPosition());
    return;
  }
  // Dead first, so nothing run below can complete it a second time. The callback goes last, from a
  // local, so it sees the final value and the entry is not touched after it.
  entry.dead = true;
  auto callback = std::exchange(entry.onComplete, nullptr);
  entry.write(entry.FinalPosition());
  Announce(entry, Event::Phase::Completed);
  if (callback) callback();
}

void Tweens::Announce(const Entry& entry, Event::Phase phase) const {
  if (events_.empty()) return;
  events_.Emit({phase, entry.target.object.get(), entry.kind});
}

// Marks a walk over the list; entries are erased only once no walk is left, so that a
// callback that runs a frame of its own cannot pull the list from under its caller.
class Tweens::WalkGuard final {
 public:
  explicit WalkGuard(Tweens& runner) : runner_(runner) { ++runner_.walks_; }
  ~WalkGuard() {
    // When a callback kills by target during a frame's pass, the count goes from 2 to 1 here and
    // nothing is erased; the outer guard then brings it to 0 and compacts.
    if (--runner_.walks_ == 0) runner_.Compact();
  }
  WalkGuard(const WalkGuard&) = delete;
  WalkGuard& operator=(const WalkGuard&) = delete;

 private:
  Tweens& runner_;
};

void Tweens::Compact() {
  std::erase_if(entries_, [](const auto& e) { return e->dead; });
}

void Tweens::AdvanceTweens(Engine&) {
  // A callback may run a frame of its own. The nested pass returns at once, so no tween is stepped
  // again in the middle of its own step.
  if (stepping_) return;
  stepping_ = true;
  const WalkGuard walk(*this);
  const float scaled = Time::frameTime();
  const float unscaled = Time::rawFrameTime();
  // Tweens made while stepping are appended past the end and take their first step next
  // frame; an entry stays where it is until the pass is over, so holding it is safe.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    Step(entry, entry.ignoreScale ? unscaled : scaled);
  }
  stepping_ = false;
}

void Tweens::OnSceneCleared(Engine&) {
  for (auto& e : entries_)
    if (!Alive(e->target)) e->dead = true;
  // When the scene is cleared from inside a callback, the erasing is left to the guard of the walk
  // in progress.
  if (walks_ == 0) Compact();
}

template <class Action>
int Tweens::ForTarget(const SceneObject& target, Action action) {
  // Fixed end: tweens that a completion callback makes on the same object are not reached.
  const WalkGuard walk(*this);
  const std::size_t count = entries_.size();
  int reached = 0;
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    // Tweens made on a component match too, since On stores the component's object beside it. The
    // dead test skips entries that an earlier action's callback has already ended, so they are not
    // counted.
    if (entry.dead || entry.target.object.id() != target.id()) continue;
    action(entry);
    ++reached;
  }
  return reached;
}

int Tweens::Pause(const SceneObject& target) {
  return ForTarget(target, [](Entry& e) { e.paused = true; });
}

int Tweens::Play(const SceneObject& target) {
  return ForTarget(target, [](Entry& e) { e.paused = false; });
}

int Tweens::Kill(const SceneObject& target, bool complete) {
  return ForTarget(target, [&](Entry& e) { Finish(e, complete); });
}

int Tweens::ActiveCount() const {
  // Paused and still delayed tweens count. The Alive test leaves out those whose target is lost
  // but which have not been marked dead yet.
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) {
    return !e->dead && Alive(e->target);
  }));
}

}  // namespace hr
