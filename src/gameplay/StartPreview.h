// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace hr {
class SceneObject;
}
class TestControl;

// The home screen's surroundings: while the start screen waits and no track is built, a copy of
// the recipe's start piece stands where the track will begin, its backdrop shown, under the
// level's colour theme and fog. The track itself is still built at the start of the run, with
// every random draw where it was: the start piece draws nothing, and the copy goes the frame
// the track comes.
class StartPreview final : public hr::Behaviour<StartPreview> {
 public:
  hr::Ref<TestControl> level;

  void OnFrame() override;  // puts the copy up or takes it down
  void VisitRefs(const hr::RefVisitor& visit) override;

  const hr::SceneObject* shown() const { return piece_.get(); }

 private:
  bool Wanted(const TestControl& control) const;
  void Place(const TestControl& control);
  void Remove();

  hr::Ref<hr::SceneObject> piece_;
};
