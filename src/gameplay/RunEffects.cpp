// SPDX-License-Identifier: MIT
#include "gameplay/RunEffects.h"

#include "gameplay/RunSignals.h"
#include "gameplay/SimpleRunnerControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace {

// Dust: soft puffs from behind the feet, drifting up and back and spreading as they thin out.
constexpr float kDustRate = 12.0f;  // puffs per second
constexpr hr::Color kDustColor{0.78f, 0.7f, 0.58f, 0.55f};
// Alpha ends at zero, so a puff fades out instead of vanishing at full strength.
constexpr hr::Color kDustGone{0.85f, 0.8f, 0.7f, 0.0f};
// The trail: a ribbon of glowing dots left in the air behind the runner's back.
constexpr float kTrailRate = 60.0f;  // dots per second
constexpr hr::Color kTrailColor{0.4f, 0.95f, 1.0f, 0.9f};
constexpr hr::Color kTrailGone{0.2f, 0.5f, 1.0f, 0.0f};
// A perfect press: sparks all round the runner's chest.
constexpr int kPerfectSparks = 40;
constexpr glm::vec3 kChest{0.0f, 1.1f, 0.0f};  // metres above the runner's feet
constexpr hr::Color kSparkColor{0.6f, 1.0f, 0.55f, 1.0f};
constexpr hr::Color kSparkGone{1.0f, 0.9f, 0.35f, 0.0f};
// A coin: a spray of gold where it was picked up.
constexpr int kCoinSparks = 18;
constexpr hr::Color kGoldColor{1.0f, 0.86f, 0.3f, 1.0f};
constexpr hr::Color kGoldGone{1.0f, 0.55f, 0.1f, 0.0f};
// Each emitter's own stream of chances.
constexpr std::uint32_t kDustSeed = 11, kTrailSeed = 12, kPerfectSeed = 13, kCoinSeed = 14;

// Keeps a steady emitter on a point of the runner's body and lets the point's visibility switch it
// on and off. An empty emitter is skipped.
void Follow(hr::ParticleEmitter* emitter, const hr::Ref<hr::SceneObject>& point) {
  if (!emitter) return;
  const hr::SceneObject* at = point.get();
  emitter->emitting = at && at->isShown();
  // A missing point also ends here, before it is dereferenced; the emitter then stays where it
  // last was.
  if (!emitter->emitting) return;
  emitter->transform().setPosition(at->transform().position());
  // The turn is copied too, because the dust's direction is given in the runner's frame.
  emitter->transform().setRotation(at->transform().rotation());
}

}  // namespace

// Looks are set before the signals are connected, so a burst cannot come from an emitter that has
// none yet. Each emitter is optional on its own.
void RunEffects::OnCreate() {
  if (hr::ParticleEmitter* cloud = dustCloud.get()) LookOfDust(*cloud);
  if (hr::ParticleEmitter* ribbon = trail.get()) LookOfTrail(*ribbon);
  if (hr::ParticleEmitter* sparks = perfectBurst.get()) LookOfSparks(*sparks);
  if (hr::ParticleEmitter* gold = coinBurst.get()) LookOfGold(*gold);
  // The runner is looked up at each signal, not captured, so a press after it is gone does
  // nothing. With its feet at (5, 0, 2) the sparks start at (5, 1.1, 2).
  listening_.push_back(RunSignals::perfectSwitch.Connect([this] {
    if (const SimpleRunnerControl* body = runner.get())
      Burst(perfectBurst, body->transform().position() + kChest, kPerfectSparks);
  }));
  // The place comes with the signal, since the rival picks up coins too and the runner's own
  // position could be wrong.
  listening_.push_back(RunSignals::coinTaken.Connect(
      [this](glm::vec3 where) { Burst(coinBurst, where, kCoinSparks); }));
}

void RunEffects::OnFrame() {
  const SimpleRunnerControl* body = runner.get();
  // Without a runner an empty reference is passed, which turns the emitter off rather than leaving
  // it running.
  Follow(dustCloud.get(), body ? body->dust : hr::Ref<hr::SceneObject>());
  Follow(trail.get(), body ? body->tailing : hr::Ref<hr::SceneObject>());
}

void RunEffects::OnDestroyed() {
  // The handlers capture this object, so their connections must not outlive it.
  listening_.clear();
}

// A new reference field belongs here and in the copy constructor, which names its members one by
// one.
void RunEffects::VisitRefs(const hr::RefVisitor& visit) {
  visit(runner);
  visit(dustCloud);
  visit(trail);
  visit(perfectBurst);
  visit(coinBurst);
}

void RunEffects::LookOfDust(hr::ParticleEmitter& dust) {
  // At 12 puffs a second living 0.5 to 0.9 seconds, about 6 to 11 are in the air at once.
  dust.rate = kDustRate;
  dust.seed = kDustSeed;
  dust.lifetime = {0.5f, 0.9f};
  dust.speed = {0.4f, 1.0f};
  dust.direction = {0.0f, 1.0f, -1.0f};  // up and back, in the runner's frame
  dust.spread = 35.0f;
  dust.spawnExtents = {0.2f, 0.02f, 0.1f};
  dust.gravity = {0.0f, -0.4f, 0.0f};
  dust.drag = 1.5f;
  dust.size = {0.12f, 0.38f};
  dust.startColor = kDustColor;
  dust.endColor = kDustGone;
  dust.fadeIn = 0.15f;
}

void RunEffects::LookOfTrail(hr::ParticleEmitter& ribbon) {
  ribbon.rate = kTrailRate;
  ribbon.seed = kTrailSeed;
  ribbon.lifetime = {0.35f, 0.45f};
  // Nearly still, so the dots stay where the runner passed and form the ribbon. At 60 a second and
  // 0.35 to 0.45 seconds of life, some 21 to 27 make up its length.
  ribbon.speed = {0.0f, 0.12f};
  ribbon.spread = 180.0f;
  ribbon.size = {0.16f, 0.04f};
  ribbon.startColor = kTrailColor;
  ribbon.endColor = kTrailGone;
  ribbon.fadeIn = 0.0f;
  ribbon.additive = true;
}

void RunEffects::LookOfSparks(hr::ParticleEmitter& sparks) {
  // No steady stream: these sparks come only from the counted Emit in Burst, so no rate is set.
  sparks.emitting = false;
  sparks.seed = kPerfectSeed;
  sparks.lifetime = {0.45f, 0.75f};
  sparks.speed = {2.5f, 4.5f};
  sparks.spread = 180.0f;
  sparks.gravity = {0.0f, -4.0f, 0.0f};
  sparks.drag = 2.0f;
  sparks.size = {0.16f, 0.03f};
  sparks.startColor = kSparkColor;
  sparks.endColor = kSparkGone;
  sparks.fadeIn = 0.0f;
  sparks.additive = true;
}

void RunEffects::LookOfGold(hr::ParticleEmitter& gold) {
  gold.emitting = false;
  gold.seed = kCoinSeed;
  gold.lifetime = {0.35f, 0.6f};
  gold.speed = {1.5f, 3.0f};
  gold.spread = 70.0f;
  gold.gravity = {0.0f, -6.0f, 0.0f};
  gold.drag = 1.0f;
  gold.size = {0.13f, 0.03f};
  gold.startColor = kGoldColor;
  gold.endColor = kGoldGone;
  gold.fadeIn = 0.0f;
  gold.additive = true;
}

// Shared by both one-shot effects. The emitter is moved first, because Emit is given a count but
// no place.
void RunEffects::Burst(const hr::Ref<hr::ParticleEmitter>& emitter, glm::vec3 where, int count) {
  hr::ParticleEmitter* burst = emitter.get();
  if (!burst) return;
  burst->transform().setPosition(where);
  burst->Emit(count);
}
