// SPDX-License-Identifier: MIT
#include "platform/ui/Button.h"

namespace hr {

bool Button::Press() {
  if (!interactable || !isEnabledAndShown()) return false;
  clicked.Emit();
  return true;
}

}  // namespace hr
