// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace hr {

// Small round billboards that live in world space: born at the emitter's pose (at `rate` a
// second while `emitting`, or in a burst), they fly off along `direction` (in the emitter's
// frame) within `spread`, slowed by `drag` and pulled by `gravity`, growing from the first to
// the second `size` and turning from `startColor` to `endColor` over their life. Particles
// already in the air live on when emitting stops; a hidden emitter shows none and drops its
// particles, so that it comes back clean.
//
// Particles are looks only: they move on the scaled frame time and draw their chances from the
// emitter's own generator, seeded from `seed` at its first draw, never from the game's Random, so
// that they cannot change a run. The GL renderer draws them; the null backend draws nothing.
class ParticleEmitter final : public Behaviour<ParticleEmitter> {
 public:
  struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};  // metres per second
    float age = 0.0f;          // seconds
    float lifetime = 1.0f;     // seconds
    float spin = 0.0f;         // 0..1, to vary the look of each
  };

  bool emitting = true;
  float rate = 0.0f;               // particles per second while emitting
  glm::vec2 lifetime{0.5f, 1.0f};  // seconds, least and most
  glm::vec2 speed{0.5f, 1.0f};     // metres per second, least and most
  glm::vec3 direction{0, 1, 0};    // in the emitter's frame
  float spread = 30.0f;            // degrees off the direction, at most
  glm::vec3 spawnExtents{0.0f};    // half size of the box they are born in, emitter frame
  glm::vec3 gravity{0.0f};         // metres per second squared, world
  float drag = 0.0f;               // share of the speed lost per second
  glm::vec2 size{0.2f, 0.2f};      // metres across, at birth and at death
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float fadeIn = 0.1f;     // share of the life spent fading in
  bool additive = false;   // glows: adds its light instead of covering
  int maxParticles = 256;  // births beyond it are skipped
  std::uint32_t seed = 1;

  // Live emitters (active, enabled, awake) in creation order, for the renderer.
  static std::vector<const ParticleEmitter*> Live();

  // A burst of `count` at once, at the emitter's pose now.
  void Emit(int count);
  // Moves the particles on by `seconds` and lets them be born and die; OnFrame calls it with the
  // frame time.
  void Simulate(float seconds);
  const std::vector<Particle>& particles() const { return particles_; }
  Color ColorOf(const Particle& particle) const;
  float SizeOf(const Particle& particle) const;

  void OnAttach() override;  // joins the live list when it first wakes
  void OnDetach() override;  // ... and leaves it
  void OnFrame() override;   // one frame of the scaled frame time

 private:
  float Chance();  // 0..1, from the emitter's own generator
  float Between(glm::vec2 range);
  void Spawn();

  std::vector<Particle> particles_;
  std::uint64_t state_ = 0;
  bool seeded_ = false;
  float owed_ = 0.0f;            // part of a particle due but not yet born
  std::int64_t lastFrame_ = -1;  // the frame it last moved in
};

}  // namespace hr
