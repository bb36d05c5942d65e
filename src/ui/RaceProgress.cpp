// SPDX-License-Identifier: MIT
#include "ui/RaceProgress.h"

#include <algorithm>

#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/SceneObject.h"

namespace {

// Both anchors get the same share, so the pin sits at one point of its parent's width instead of
// stretching: 0.25 is a quarter of the way.
void PlaceAlong(const hr::Ref<hr::UiRect>& pin, float share) {
  if (hr::UiRect* rect = pin.get()) {
    rect->anchorMin.x = share;
    rect->anchorMax.x = share;
  }
}

}  // namespace

RaceProgress::Race RaceProgress::Of(const TestControl& level) {
  Race race;
  const hr::SceneObject* track = level.root();
  const hr::SceneObject* copy = level.fakeMap();
  const SimpleRunnerControl* runner = level.Runner.get();
  if (!track || !runner) return race;
  race.running = true;
  // Along x, as the level measures its length and the player's share of it.
  race.runner = runner->transform().position().x - track->transform().position().x;
  race.runnerShare = level.GetPassValue();
  const FakeRunner* rival = runner->fakeRunner.get();
  if (copy && rival) {
    // The rival runs on its own copy of the track and is measured from there, which makes the two
    // distances comparable wherever the copy stands.
    race.rival = rival->transform().position().x - copy->transform().position().x;
    // The floor of 1 prevents a division by zero; 30 along a length of 120 gives 0.25.
    race.rivalShare = race.rival / std::max(1.0f, level.LevelLength());
  }
  return race;
}

void RaceProgress::OnFrame() {
  const TestControl* level = TestControl::Instance.get();
  if (!level) return;
  const Race race = Of(*level);
  // Only the pins are clamped; Of may report a share outside 0 to 1.
  runnerShown_ = std::clamp(race.runnerShare, 0.0f, 1.0f);
  rivalShown_ = std::clamp(race.rivalShare, 0.0f, 1.0f);
  PlaceAlong(runnerPin, runnerShown_);
  PlaceAlong(rivalPin, rivalShown_);
}

void RaceProgress::VisitRefs(const hr::RefVisitor& visit) {
  visit(runnerPin);
  visit(rivalPin);
}
