// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

class SimpleRunnerControl;

// The "!" over the player's runner while it stands in a run, waiting for the right press after
// a missed switch. It pulses until the runner goes again.
class StopCue final : public hr::Behaviour<StopCue> {
 public:
  static constexpr float kPulsesPerSecond = 2.0f;
  static constexpr float kPulse = 0.3f;  // how much larger it grows at the top of a pulse

  hr::Ref<SimpleRunnerControl> runner;  // the runner above whose head it shows
  hr::Ref<hr::SceneObject> mark;        // what shows; built hidden

  bool showing() const { return showing_; }

  void OnCreate() override;  // finds the runner among its parents if none was given
  void OnFrame() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  bool showing_ = false;
  float time_ = 0.0f;
};
