// SPDX-License-Identifier: MIT
#include "platform/ui/Button.h"

namespace hr {

bool Button::Press() {
  if (!interactable || !isActiveAndEnabled()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace hr
