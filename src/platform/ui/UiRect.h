// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace hr {

// Layout of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// a pivot, a size beyond the anchors and an offset of the pivot from the anchors. Units are
// canvas units of the 1080 x 1920 reference; y grows upwards.
//
// The chain stops at the object carrying a Canvas, whose rectangle is the whole reference.
// An object without a UiRect passes its parent's rectangle through unchanged. The
// local scale of an element (x and y of its Transform) scales it and everything beneath it
// about its pivot; Transform position and rotation play no part in the layout.
class UiRect final : public Behaviour<UiRect> {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 anchoredPosition{0.0f};

  // The rectangle in canvas units, scale of the element and its parents applied.
  Rect CanvasRect() const;
  static Rect CanvasRectOf(const SceneObject& object);
  // The size before any scale: the anchors' span of the parent plus sizeDelta.
  glm::vec2 size() const;
  // Sets sizeDelta so that the unscaled size is `size` under the current anchors.
  void SetSize(glm::vec2 size);
  // Stretch over the whole parent, inset from its lower-left and upper-right edges.
  void Stretch(glm::vec2 insetMin = {}, glm::vec2 insetMax = {});
  // The upper-right corner relative to the upper-right anchor. Setting it moves that corner
  // alone: the lower-left corner stays where it is.
  glm::vec2 offsetMax() const;
  void setOffsetMax(glm::vec2 offset);

 private:
  // Where an element sits: the map from its own unscaled units (origin at its pivot) to
  // canvas units, and its rectangle in its own units.
  struct Frame {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    Rect local;
  };
  static Frame FrameOf(const SceneObject& object);
  static Frame ParentFrameOf(const SceneObject& object);
  Frame PlaceIn(const Frame& parent) const;
  glm::vec2 SizeIn(const Rect& parentLocal) const;
};

}  // namespace hr
