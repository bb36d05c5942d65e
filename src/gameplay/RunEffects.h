// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/render/ParticleEmitter.h"

class SimpleRunnerControl;

// The run's particles: dust kicked up behind the runner while its `dust` point is shown, a
// glowing trail while its `tailing` point is (after a perfect switch), a burst of sparks at a
// perfect press and a spray of gold at each coin picked up. Looks only: the emitters draw from
// their own generators and nothing here touches the run. It makes its emitters as children when
// it wakes; it needs only `runner`.
class RunEffects final : public hr::Behaviour<RunEffects> {
 public:
  hr::Ref<SimpleRunnerControl> runner;
  hr::Ref<hr::ParticleEmitter> dustCloud;
  hr::Ref<hr::ParticleEmitter> trail;
  hr::Ref<hr::ParticleEmitter> perfectBurst;
  hr::Ref<hr::ParticleEmitter> coinBurst;

  RunEffects() = default;
  // A copy makes and wires its own emitters once it wakes.
  RunEffects(const RunEffects& other) : Behaviour(other), runner(other.runner) {}

  void Awake() override;   // makes the emitters and listens to the run
  void Update() override;  // keeps dust and trail on the runner's points, on while they are shown
  void OnDestroy() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  hr::ParticleEmitter& MakeEmitter(const char* name);
  void Burst(const hr::Ref<hr::ParticleEmitter>& emitter, glm::vec3 above, int count);

  std::vector<hr::Connection> listening_;
};
