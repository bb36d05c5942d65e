// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace hr {

// Something the UI draws inside its object's UiRect; the topmost active raycast
// target under a pointer receives its click. A transparent colour still catches clicks, so an
// invisible panel can shield what lies behind it.
class Graphic : public Component {
 public:
  Color color = colors::kWhite;
  bool raycastTarget = true;
};

}  // namespace hr
