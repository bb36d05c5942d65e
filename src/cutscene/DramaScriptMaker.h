// SPDX-License-Identifier: MIT
#pragma once

#include "content/CutSceneMaker.h"

// Makes a finish template's cut-scene playable: a TempScriptControl on every actor and a
// DramaScript with the orders on the finish line, whose arrival starts it.
class DramaScriptMaker final : public CutSceneMaker {
 public:
  void Make(hr::SceneObject& finishLine, const CutScenePlan& plan,
            const std::vector<hr::SceneObject*>& actors) override;
};
