// SPDX-License-Identifier: MIT
#include "gameplay/figure/StopCue.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "gameplay/SimpleRunnerControl.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// Watches a runner and shows a pulsing mark while it stands idle in a run. A runner set beforehand
// is kept; otherwise the parents are searched.
void StopCue::OnCreate() {
  if (!runner)
    if (auto* found = sceneObject().FindInParents<SimpleRunnerControl>())
      runner = hr::Ref<SimpleRunnerControl>(*found);
}

void StopCue::OnFrame() {
  const SimpleRunnerControl* watched = runner.get();
  hr::SceneObject* shown = mark.get();
  if (!watched || !shown) return;
  // Stopped in a run: what a missed switch does, until the right press.
  const bool stopped = watched->IsRun && watched->NowType == WalkType::Idle;
  // Acts only on a change, and restarts the clock so that each showing begins its pulse afresh.
  if (stopped != showing_) {
    showing_ = stopped;
    time_ = 0.0f;
    shown->SetActive(stopped);
  }
  if (!showing_) return;
  const float dt = hr::Time::frameTime();
  if (dt <= 0.0f) return;
  time_ = std::fmod(time_ + dt, 1.0f / kPulsesPerSecond);
  // One pulse is half a sine wave, so the scale goes from 1 up to 1 + kPulse and back to 1, and
  // the wrap above shows no jump.
  const float beat = std::sin(glm::pi<float>() * time_ * kPulsesPerSecond);
  shown->transform().setLocalScale(glm::vec3(1.0f + kPulse * beat));
}

void StopCue::VisitRefs(const hr::RefVisitor& visit) {
  visit(runner);
  visit(mark);
}
