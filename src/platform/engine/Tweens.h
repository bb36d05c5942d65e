// SPDX-License-Identifier: MIT
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Easing.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

namespace hr {

class SceneObject;
class Tweens;

enum class LoopType {
  Restart,  // every repetition starts again from the start value
  Yoyo,     // every other repetition plays backwards, from the end value to the start
};

// A handle to a tween; reads as inactive once the tween completed, was killed or lost its
// target. A default handle is null, and every call on a null or stale handle does nothing.
// Delay is read when the tween begins; the other settings may change while it runs.
class Tween final {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // loops: how many times it plays; any negative count (-1) repeats without end.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Runs once, after the last repetition; never for an endless tween or a quiet kill.
  Tween& OnComplete(std::function<void()> callback);
  // true: runs on unscaled time, so it keeps going while the game is paused.
  Tween& SetUpdate(bool ignoreScale);

  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  void Pause();
  void Play();
  // complete: jump to the final value and run the completion callback first (an endless
  // tween has no final value and is just stopped).
  void Kill(bool complete = false);

 private:
  friend class Tweens;
  explicit Tween(std::uint64_t id) : id_(id) {}
  // Ids are never reused, even across engines, so a handle never aliases a newer tween.
  std::uint64_t id_ = 0;
};

// The tween runner, an engine system stepped after timed routines. A tween starts from the
// value its target has when it begins (after its delay) and takes its first step in the
// frame after the one it was made in. Targets are weak: a tween whose target is destroyed,
// or waiting for destruction, ends quietly, without its completion callback.
class Tweens final : public EngineSystem {
 public:
  // A tween beginning (after its delay, as it reads its start value) or completing (after its
  // last repetition, before its completion callback), as traces see it. Quiet ends are not
  // told.
  struct Event {
    enum class Phase { Started, Completed };
    Phase phase = Phase::Started;
    const SceneObject* target = nullptr;  // the object the tween was made on
    const char* kind = "";                // "scale", "move", "punch", "color", "fill", "float"
  };

  Tweens();
  ~Tweens() override;

  static Tweens& Instance();  // the runner of the current engine; it must be installed

  // Local scale of the target to `scale`.
  Tween ScaleTo(SceneObject& target, glm::vec3 scale, float duration);
  // Local position of the target to `position`.
  Tween GlideTo(SceneObject& target, glm::vec3 position, float duration);
  // A punch: the local position swings out along `punch` and back `vibrato` times over the
  // duration, fading out; `elasticity` (0..1) is how far each swing goes past the start on
  // the other side. Snapping keeps the offset from the start in whole units. It always ends
  // exactly where it started.
  Tween PunchPosition(SceneObject& target, glm::vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f, bool snapping = false);
  // The same punch for a position the engine does not own (a UI element's place in its
  // layout): `apply` gets the offset from the start, which is zero again at the end. It ends
  // with its owner object.
  Tween Punch(SceneObject& owner, glm::vec3 punch, float duration, int vibrato, float elasticity,
              bool snapping, std::function<void(glm::vec3 offset)> apply);
  // Colour of a graphic (image, text, ...) to `color`.
  template <class G>
  requires std::derived_from<G, Component> && requires(G& g) { g.color = Color{}; }
  Tween ColorTo(G& graphic, Color color, float duration);
  // Fill amount of an image to `fill`.
  template <class G>
  requires std::derived_from<G, Component> && requires(G& g, float f) {
    { g.fillAmount() } -> std::convertible_to<float>;
    g.setFillAmount(f);
  }
  Tween FillTo(G& image, float fill, float duration);
  // A float driven through a setter (for anything else); it ends with its owner object.
  Tween FloatTo(SceneObject& owner, float from, float to, float duration,
                std::function<void(float)> setter);

  // By target object: the tweens made on it or on its components. Each returns how many
  // tweens it reached.
  int Pause(const SceneObject& target);
  int Play(const SceneObject& target);
  int Kill(const SceneObject& target, bool complete = false);
  int ActiveCount() const;

  // Every tween that begins or completes.
  Signal<const Event&>& events() { return events_; }

  void AdvanceTweens(Engine& engine) override;
  void OnSceneCleared(Engine& engine) override;

 private:
  friend class Tween;
  // Writes the target's value at a curve position (0 start, 1 end; eases may overshoot).
  using Writer = std::function<void(float)>;
  // Runs when the tween begins: reads the start value and returns the writer.
  using Begin = std::function<Writer()>;
  struct Target {
    Ref<SceneObject> object;
    Ref<Component> component;  // empty when the tween acts on the object itself
  };
  struct Entry;
  class WalkGuard;

  template <class V>
  static V Lerp(V from, V to, float p) {
    return from * (1.0f - p) + to * p;  // exact at both ends
  }
  static Target On(SceneObject& object);
  static Target On(Component& component);
  static bool Alive(const Target& target);
  static Tweens* Current();  // nullptr without an engine or an installed runner

  Tween Add(Target target, float duration, Begin begin) {
    return Add(target, duration, "tween", std::move(begin));
  }
  Tween Add(Target target, float duration, const char* kind, Begin begin);
  void Announce(const Entry& entry, Event::Phase phase) const;
  Entry* Find(std::uint64_t id);
  const Entry* Find(std::uint64_t id) const;
  void Step(Entry& entry, float deltaSeconds);
  void Finish(Entry& entry, bool complete);
  template <class Action>
  int ForTarget(const SceneObject& target, Action action);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;  // in creation order, so ids are sorted
  int walks_ = 0;                                // walks over entries_ in progress
  bool stepping_ = false;
  Signal<const Event&> events_;
};

template <class G>
requires std::derived_from<G, Component> && requires(G& g) {
  g.color = Color{};
}
Tween Tweens::ColorTo(G& graphic, Color color, float duration) {
  const Ref<G> ref(graphic);
  return Add(On(graphic), duration, "color", [ref, color]() -> Writer {
    const Color from = ref->color;
    return [ref, from, color](float p) {
      if (G* g = ref.get()) g->color = Lerp(from, color, p);
    };
  });
}

template <class G>
requires std::derived_from<G, Component> && requires(G& g, float f) {
  { g.fillAmount() } -> std::convertible_to<float>;
  g.setFillAmount(f);
}
Tween Tweens::FillTo(G& image, float fill, float duration) {
  const Ref<G> ref(image);
  return Add(On(image), duration, "fill", [ref, fill]() -> Writer {
    const float from = ref->fillAmount();
    return [ref, from, fill](float p) {
      if (G* g = ref.get()) g->setFillAmount(Lerp(from, fill, p));
    };
  });
}

}  // namespace hr
