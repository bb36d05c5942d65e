// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/ui/UiSignal.h"

namespace hr {

// Fires its click list when a pointer click reaches it, or when its shortcut key is pressed.
// While not interactable it still takes the click, so nothing behind it or above it in the
// hierarchy fires instead.
class Button final : public Behaviour<Button> {
 public:
  UiSignal<> clicked;
  bool interactable = true;
  // Pressed by the UI dispatch at the point of the frame where clicks are, and only where a
  // click on the button's centre would reach it, so that a key and a click are the same
  // press. None: no shortcut.
  KeyCode shortcut = KeyCode::None;

  // Fires the click list if interactable, enabled and on an active object; true if it fired.
  bool Press();
};

}  // namespace hr
