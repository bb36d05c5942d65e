// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace hr {

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

// A label. It lets clicks through by default: a caption that spills past its button must not
// take clicks meant for whatever lies beside the button.
class Text final : public Behaviour<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 48;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace hr
