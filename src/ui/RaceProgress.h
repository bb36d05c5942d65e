// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

class TestControl;

// The two runners on the run's progress bar: a pin for the player's runner and one for the
// rival, each at the share of its own track it has covered. Put it on the bar; the pins are
// children of the bar whose anchors it moves along it.
class RaceProgress final : public hr::Behaviour<RaceProgress> {
 public:
  hr::Ref<hr::UiRect> runnerPin;
  hr::Ref<hr::UiRect> rivalPin;

  // How far each runner is along its own track, in metres from the track's start, and as a
  // share of the level's length (0 at the start, 1 at the finish line's piece).
  struct Race {
    bool running = false;  // a track is built
    float runner = 0.0f;
    float rival = 0.0f;
    float runnerShare = 0.0f;
    float rivalShare = 0.0f;
  };
  static Race Of(const TestControl& level);

  float runnerShown() const { return runnerShown_; }
  float rivalShown() const { return rivalShown_; }

  void OnFrame() override;  // while the bar is shown
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  float runnerShown_ = 0.0f;
  float rivalShown_ = 0.0f;
};
