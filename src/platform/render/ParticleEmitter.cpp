// SPDX-License-Identifier: MIT
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace hr {
namespace {

// Emitters that have woken, oldest first; handles, so a torn down one reads empty.
std::vector<Ref<ParticleEmitter>>& Registry() {
  static auto* emitters = new std::vector<Ref<ParticleEmitter>>();  // outlives engines at exit
  return *emitters;
}

// A unit vector within `spread` radians of +z, uniform over the cap.
glm::vec3 WithinCone(float spread, float u, float v) {
  // Slices of equal height on a sphere have equal area, so a cosine linear in u spreads evenly: u
  // = 0 points along +z, u = 1 lies on the rim.
  const float cosine = 1.0f - u * (1.0f - std::cos(spread));
  const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
  const float around = glm::two_pi<float>() * v;
  return {sine * std::cos(around), sine * std::sin(around), cosine};
}

}  // namespace

std::vector<const ParticleEmitter*> ParticleEmitter::Live() {
  std::vector<const ParticleEmitter*> live;
  for (const auto& ref : Registry())
    if (const ParticleEmitter* e = ref.get(); e && !e->destroyPending() && e->isEnabledAndShown())
      live.push_back(e);
  return live;
}

void ParticleEmitter::OnAttach() {
  auto& registry = Registry();
  std::erase_if(registry, [](const Ref<ParticleEmitter>& r) { return !r; });
  registry.emplace_back(this);
}

void ParticleEmitter::OnDetach() {
  std::erase_if(Registry(), [&](const Ref<ParticleEmitter>& r) { return !r || r.get() == this; });
}

void ParticleEmitter::OnFrame() {
  // Frame 11 after 10 carries on; 12 after 10 means a frame was missed. The initial -1 exempts the
  // first call.
  const std::int64_t frame = Time::frameCount();
  // Hidden for a while: what was in the air then is not shown coming back.
  if (lastFrame_ >= 0 && frame > lastFrame_ + 1) {
    particles_.clear();
    owed_ = 0.0f;
  }
  lastFrame_ = frame;
  Simulate(Time::frameTime());
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEmitter::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  // With drag 4 and a step of 0.5 s the factor would be -1 and send the particle backwards; the
  // clamp stops it instead.
  const float keep = std::max(0.0f, 1.0f - drag * seconds);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity = p.velocity * keep + gravity * seconds;
    p.position += p.velocity * seconds;
  }
  // Deaths come before births, so that the places they free under maxParticles can be filled in
  // the same step.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting || rate <= 0.0f) {
    owed_ = 0.0f;
    return;
  }
  // The fraction carries over: 30 a second over 0.05 s owes 1.5, so one is born and 0.5 waits.
  // Births skipped at the cap are still paid off here, so they don't burst out later.
  owed_ += rate * seconds;
  const int due = static_cast<int>(owed_);
  owed_ -= static_cast<float>(due);
  Emit(due);
}

Color ParticleEmitter::ColorOf(const Particle& particle) const {
  // Spawn keeps every lifetime above zero, which this division relies on.
  const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  Color color = startColor + (endColor - startColor) * t;
  if (fadeIn > 0.0f) color.a *= std::min(1.0f, t / fadeIn);
  return color;
}

float ParticleEmitter::SizeOf(const Particle& particle) const {
  const float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  return size.x + (size.y - size.x) * t;
}

// SplitMix64: neighbouring seeds give unrelated streams. Seeded on the first draw, once the
// builder has set `seed`.
float ParticleEmitter::Chance() {
  if (!seeded_) {
    state_ = seed;
    seeded_ = true;
  }
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
}

float ParticleEmitter::Between(glm::vec2 range) {
  return range.x + (range.y - range.x) * Chance();
}

void ParticleEmitter::Spawn() {
  // Returns before any draw, so a skipped birth leaves the generator's sequence where it was.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  const Transform& pose = transform();
  const glm::quat rotation = pose.rotation();
  // Braces evaluate left to right, which fixes the order of the three draws as x, y, z.
  const glm::vec3 offset{(2.0f * Chance() - 1.0f) * spawnExtents.x,
                         (2.0f * Chance() - 1.0f) * spawnExtents.y,
                         (2.0f * Chance() - 1.0f) * spawnExtents.z};
  const float length = glm::length(direction);
  // A zero direction can't be normalised and falls back to +z.
  const glm::vec3 aim = length > 0.0f ? direction / length : glm::vec3(0, 0, 1);
  // The cone about +z turned onto the aim.
  const glm::quat onto = glm::rotation(glm::vec3(0, 0, 1), aim);
  // Drawn into locals because the evaluation order of function arguments is unspecified, and a
  // seed must give the same cone each time.
  const float u = Chance();
  const float v = Chance();
  const glm::vec3 heading = onto * WithinCone(glm::radians(spread), u, v);
  Particle p;
  p.position = pose.position() + rotation * offset;
  p.velocity = rotation * heading * Between(speed);
  p.lifetime = std::max(Between(lifetime), 1e-3f);
  p.spin = Chance();
  particles_.push_back(p);
}

}  // namespace hr
