// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "content/CutScenePlan.h"

namespace hr {
class SceneObject;
}

// Gives a finish template its cut-scene player. The player lives in a layer above content, so
// the loader builds the cast's objects (body, figure, the "end" volumes) and hands them over
// here; a loader without a maker reads and checks a cut-scene but makes no player of it.
class CutSceneMaker {
 public:
  CutSceneMaker() = default;
  CutSceneMaker(const CutSceneMaker&) = delete;
  CutSceneMaker& operator=(const CutSceneMaker&) = delete;
  virtual ~CutSceneMaker() = default;

  // `actors[i]` is the object built for `plan.actors[i]`; `finishLine` is the piece's FinalLine
  // zone, on which the player goes.
  virtual void Make(hr::SceneObject& finishLine, const CutScenePlan& plan,
                    const std::vector<hr::SceneObject*>& actors) = 0;
};
