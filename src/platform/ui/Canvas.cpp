// SPDX-License-Identifier: MIT
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/render/Screen.h"

namespace hr {
namespace {

// Converts points and rectangles between canvas units and screen pixels. Each call derives the
// scale and margin afresh from the current screen size, so a resize needs no notification, and y
// is flipped around the reference height.
glm::vec2 ScreenSize() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// Screen position of the canvas's top-left corner: the letterbox margin.
glm::vec2 CanvasOrigin(float scale) {
  return (ScreenSize() - Canvas::kReferenceSize * scale) * 0.5f;
}

}  // namespace

float Canvas::ScaleFactor() {
  const glm::vec2 screen = ScreenSize();
  if (!(screen.x > 0.0f && screen.y > 0.0f)) return 0.0f;
  // The smaller ratio fits both axes: a 1080 x 1080 screen gives min(1, 0.5625), so the canvas is
  // 607.5 pixels wide with margins of 236.25 left and right.
  return std::min(screen.x / kReferenceSize.x, screen.y / kReferenceSize.y);
}

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) {
  const float scale = ScaleFactor();
  const glm::vec2 flipped{canvasPoint.x, kReferenceSize.y - canvasPoint.y};
  return CanvasOrigin(scale) + flipped * scale;
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPoint) {
  const float scale = ScaleFactor();
  if (scale <= 0.0f) return {0.0f, 0.0f};
  const glm::vec2 flipped = (screenPoint - CanvasOrigin(scale)) / scale;
  return {flipped.x, kReferenceSize.y - flipped.y};
}

Rect Canvas::CanvasToScreen(const Rect& canvasRect) {
  const float scale = ScaleFactor();
  const glm::vec2 topLeft =
      CanvasToScreen(glm::vec2(canvasRect.x, canvasRect.y + canvasRect.height));
  return {topLeft.x, topLeft.y, canvasRect.width * scale, canvasRect.height * scale};
}

}  // namespace hr
