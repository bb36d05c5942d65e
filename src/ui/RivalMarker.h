// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

// Keeps the rival in sight once it is ahead: a red pointer over its head, seen through the walls
// that hide it, or, when it is out of the view, at the edge of the screen with an arrow the way
// it is. Behind the player the rival is no threat to watch (the progress bar shows it), so the
// pointer shows only while it leads, with a little slack so that it does not flicker when the
// two run side by side. Put it on an element that covers the whole canvas; `pointer` is its
// child, anchored at the canvas's lower-left corner, and what it moves.
class RivalMarker final : public hr::Behaviour<RivalMarker> {
 public:
  static constexpr float kShowLead = 0.5f;    // metres the rival must lead by to be shown
  static constexpr float kHideLead = 0.0f;    // ... and to stay shown
  static constexpr float kHeadHeight = 2.3f;  // metres above its feet: just over its head
  static constexpr float kLabelGap = 70.0f;   // canvas units from the arrow to the label

  hr::Ref<hr::SceneObject> pointer;
  hr::Ref<hr::Text> arrow;
  hr::Ref<hr::UiRect> label;
  // Where the pointer may sit, in canvas units: clear of the top bar and the movement buttons.
  glm::vec2 areaMin{0.0f};
  glm::vec2 areaMax{1080.0f, 1920.0f};
  // The top bar, if any: the area's top goes down with it under a notch.
  hr::Ref<hr::SceneObject> topBar;

  struct Placement {
    bool clamped = false;
    glm::vec2 point{0.0f};             // canvas units
    glm::vec2 direction{0.0f, -1.0f};  // where the arrow points (down: at the rival's head)
  };
  // Where the pointer goes for a point projected onto the canvas (`inFront`: in front of the
  // camera; behind it the projection is mirrored and is turned back).
  static Placement Place(glm::vec2 projected, bool inFront, glm::vec2 areaMin, glm::vec2 areaMax);
  // The arrow glyph for a direction: one of eight.
  static std::string_view ArrowFor(glm::vec2 direction);

  bool shown() const { return shown_; }
  bool clamped() const { return placement_.clamped; }
  // The area as it is now, the top bar's move under a notch applied.
  glm::vec2 areaTop() const;
  glm::vec2 position() const { return placement_.point; }
  glm::vec2 direction() const { return placement_.direction; }
  // Metres the rival is ahead of the player's runner along the track (negative: behind).
  float lead() const { return lead_; }

  void OnFrame() override;  // after the runners and the camera have moved this frame
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void Show(bool shown);

  bool shown_ = false;
  float lead_ = 0.0f;
  Placement placement_;
};
