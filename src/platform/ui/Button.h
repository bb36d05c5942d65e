// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/UiEvent.h"

namespace hr {

// Fires its click list when a pointer click reaches it. While not interactable it still
// takes the click, so nothing behind it or above it in the hierarchy fires instead.
class Button final : public Behaviour<Button> {
 public:
  UiEvent<> onClick;
  bool interactable = true;

  // Fires the click list if interactable, enabled and on an active object; true if it fired.
  bool Press();
};

}  // namespace hr
