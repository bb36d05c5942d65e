// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace hr {

// The root of a UI tree: lays out in a 1080 x 1920 portrait reference and is scaled to fit
// the screen (whole canvas visible, letterboxed, centred). Higher sorting orders draw on top.
// Canvas points have y up from the lower-left corner; screen points are pixels from the top
// left with y down.
class Canvas final : public Behaviour<Canvas> {
 public:
  static constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};

  int sortingOrder = 0;

  // Screen pixels per canvas unit; 0 while the screen has no area.
  static float ScaleFactor();
  static glm::vec2 CanvasToScreen(glm::vec2 canvasPoint);
  // The canvas origin while the screen has no area.
  static glm::vec2 ScreenToCanvas(glm::vec2 screenPoint);
  // A canvas rectangle as screen pixels (x, y its top-left corner).
  static Rect CanvasToScreen(const Rect& canvasRect);
};

}  // namespace hr
