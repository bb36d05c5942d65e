// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/render/ParticleEmitter.h"

class SimpleRunnerControl;

// The run's particles: dust kicked up behind the runner while its `dust` point is shown, a
// glowing trail while its `tailing` point is (after a perfect switch), a burst of sparks at a
// perfect press and a spray of gold at each coin picked up, where the coin was. Looks only: the
// emitters draw from their own generators and nothing here touches the run. It gives each emitter
// it is handed its look when it wakes; an emitter left empty is simply not shown.
class RunEffects final : public hr::Behaviour<RunEffects> {
 public:
  hr::Ref<SimpleRunnerControl> runner;
  hr::Ref<hr::ParticleEmitter> dustCloud;
  hr::Ref<hr::ParticleEmitter> trail;
  hr::Ref<hr::ParticleEmitter> perfectBurst;
  hr::Ref<hr::ParticleEmitter> coinBurst;

  RunEffects() = default;
  // A copy listens for itself once it wakes.
  RunEffects(const RunEffects& other)
      : Behaviour(other),
        runner(other.runner),
        dustCloud(other.dustCloud),
        trail(other.trail),
        perfectBurst(other.perfectBurst),
        coinBurst(other.coinBurst) {}

  void OnCreate() override;  // gives the emitters their looks and listens to the run
  void OnFrame() override;   // keeps dust and trail on the runner's points, on while they are shown
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  static void LookOfDust(hr::ParticleEmitter& dust);
  static void LookOfTrail(hr::ParticleEmitter& ribbon);
  static void LookOfSparks(hr::ParticleEmitter& sparks);
  static void LookOfGold(hr::ParticleEmitter& gold);
  static void Burst(const hr::Ref<hr::ParticleEmitter>& emitter, glm::vec3 where, int count);

  std::vector<hr::Connection> listening_;
};
