// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"
#include "platform/storage/SaveSync.h"

// Tells the player, in the settings window, that the place keeping the save may clear it when
// space runs low (a browser that would not promise to keep the site's storage): `line` shows
// kText exactly then, and stays hidden while the answer is still to come. Put it on an object
// that is active from the start (the canvas, say); the window itself wakes and sleeps.
class SaveKeepingNote final : public hr::Behaviour<SaveKeepingNote> {
 public:
  static constexpr const char* kText = "This browser may clear your progress when space runs low";

  hr::Ref<hr::SceneObject> line;

  SaveKeepingNote() = default;
  // A copy listens for itself once it wakes.
  SaveKeepingNote(const SaveKeepingNote& other) : Behaviour(other), line(other.line) {}

  void OnCreate() override;  // shows the answer of the moment and listens for a later one
  void OnDestroyed() override;
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void Show(hr::SaveKeeping keeping);

  hr::Connection listening_;
};
