// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace hr {
class SceneObject;
}

// The pointer that scripts and bots click with: a click at the centre of a UI object, queued
// for the next frame's pointer dispatch, exactly where a player's finger would land. So a
// hidden button, a covered one or one that is not interactable fails the way it would for a
// player.
class ScriptPointer final {
 public:
  ScriptPointer() = delete;

  // Queues the click; otherwise says why there is nothing to click (`name` is for the message).
  // The caller runs the frame that delivers it.
  static std::string ClickCentre(const hr::SceneObject* object, const std::string& name);
};
