// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/SceneObject.h"

// What tells the characters apart at a glance beyond their outfits: the rival's diamond over
// its head, and the "!" over the player's runner while it stands waiting for the right press.
class FigureMarks final {
 public:
  static constexpr float kOverHead = 2.3f;  // metres above the character's soles

  FigureMarks() = delete;

  // A turning red diamond over the character, named "RivalMarker".
  static hr::SceneObject& RivalMarker(hr::SceneObject& character);
  // The "!" ("StopCue", with its shape "StopMark"), shown while the runner among the
  // character's components stands in a run.
  static hr::SceneObject& StopCue(hr::SceneObject& character);
};
