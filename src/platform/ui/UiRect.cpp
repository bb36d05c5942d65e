// SPDX-License-Identifier: MIT
#include "platform/ui/UiRect.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace hr {
namespace {

// A negative scale mirrors the element onto the same points; a negative size stays an empty
// rectangle whatever the scale.
void MapAxis(float origin, float scale, float localMin, float localSize, float& outMin,
             float& outSize) {
  // With origin 100, scale -2, localMin -10 and localSize 40 this gives 120 and -80; the flip
  // below turns that into 40 and 80, the same span with a positive size.
  outMin = origin + scale * localMin;
  outSize = scale * localSize;
  if (scale < 0.0f) {
    outMin += outSize;
    outSize = -outSize;
  }
}

}  // namespace

Rect UiRect::CanvasRect() const {
  return CanvasRectOf(sceneObject());
}

Rect UiRect::CanvasRectOf(const SceneObject& object) {
  const Frame f = FrameOf(object);
  Rect rect;
  MapAxis(f.origin.x, f.scale.x, f.local.x, f.local.width, rect.x, rect.width);
  MapAxis(f.origin.y, f.scale.y, f.local.y, f.local.height, rect.y, rect.height);
  return rect;
}

glm::vec2 UiRect::size() const {
  return SizeIn(ParentFrameOf(sceneObject()).local);
}

void UiRect::SetSize(glm::vec2 size) {
  const Rect parent = ParentFrameOf(sceneObject()).local;
  // The inverse of SizeIn with the anchors kept: stretched across a parent 1000 wide, a size of
  // 300 stores -700, so the element still grows with its parent.
  sizeDelta = size - (anchorMax - anchorMin) * parent.size();
}

void UiRect::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  // Insets of 10 and 30 in a parent 100 wide with pivot 0.5 give sizeDelta -40 and position -10:
  // the pivot lands at 40, the edges at 10 and 70.
  sizeDelta = -(insetMin + insetMax);
  // The pivot sits at the same fraction of the inset rectangle as of the parent.
  anchoredPosition = insetMin * (1.0f - pivot) - insetMax * pivot;
}

glm::vec2 UiRect::offsetMax() const {
  return anchoredPosition + sizeDelta * (1.0f - pivot);
}

void UiRect::setOffsetMax(glm::vec2 offset) {
  const glm::vec2 change = offset - offsetMax();
  sizeDelta += change;
  // Moving by the pivot's share of the growth keeps the opposite, minimum corner in place.
  anchoredPosition += change * pivot;
}

UiRect::Frame UiRect::FrameOf(const SceneObject& object) {
  // A canvas takes the reference frame whatever its own UiRect or its parents say, which also ends
  // the climb.
  if (object.Get<Canvas>()) return ParentFrameOf(object);
  const Frame parent = ParentFrameOf(object);
  const UiRect* rect = object.Get<UiRect>();
  // An object without a UiRect passes its parent's frame on, its own scale ignored.
  return rect ? rect->PlaceIn(parent) : parent;
}

UiRect::Frame UiRect::ParentFrameOf(const SceneObject& object) {
  const SceneObject* parent = object.parentObject();
  // A canvas, or an element with no canvas above it, lays out in the reference itself.
  if (!parent || object.Get<Canvas>()) {
    return Frame{
        {0.0f, 0.0f}, {1.0f, 1.0f}, {0, 0, Canvas::kReferenceSize.x, Canvas::kReferenceSize.y}};
  }
  return FrameOf(*parent);
}

UiRect::Frame UiRect::PlaceIn(const Frame& parent) const {
  const Rect& p = parent.local;
  const glm::vec2 minCorner = p.min() + anchorMin * p.size();
  const glm::vec2 maxCorner = p.min() + anchorMax * p.size();
  const glm::vec2 pivotInParent = minCorner + (maxCorner - minCorner) * pivot + anchoredPosition;
  const glm::vec3 localScale = transform().localScale();
  const glm::vec2 ownSize = SizeIn(p);

  Frame frame;
  frame.origin = parent.origin + parent.scale * pivotInParent;
  frame.scale = parent.scale * glm::vec2(localScale.x, localScale.y);
  // Local coordinates have 0 at the pivot, so scale acts about it: 200 wide with pivot 0.25 spans
  // -50 to 150.
  frame.local = {-ownSize.x * pivot.x, -ownSize.y * pivot.y, ownSize.x, ownSize.y};
  return frame;
}

glm::vec2 UiRect::SizeIn(const Rect& parentLocal) const {
  return (anchorMax - anchorMin) * parentLocal.size() + sizeDelta;
}

}  // namespace hr
