// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "gameplay/WalkType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

namespace hr {
class SceneObject;
class Text;
class UiRect;
}  // namespace hr

// Shows a first-time player what to do: on level 1 of a fresh install, while a switch is owed,
// an arrow points at the movement button the track demands, with a few words ("Tap to
// crawl"). Once the player has made three right presses it never shows again, by a stored
// flag of its own. It only watches the run; nothing about the run's rules or timing changes.
// It sits on an object that stays active; the pointer is a child it shows and hides.
class TutorialPointer final : public hr::Behaviour<TutorialPointer> {
 public:
  static constexpr const char* kDoneKey = "TutorialPointerDone";
  static constexpr int kRightPressesToLearn = 3;
  // Canvas units between the button and the arrow: low enough that the words stay under the
  // settings button beside the row.
  static constexpr float kClearance = 10.0f;
  static constexpr float kBobHeight = 18.0f;  // canvas units
  static constexpr float kBobPerSecond = 2.0f;

  hr::Ref<hr::SceneObject> pointer;  // the arrow and the words, over the movement buttons
  hr::Ref<hr::Text> caption;
  hr::Ref<hr::UiRect> arrow;  // a child of the pointer, along its bottom edge
  // How far the pointer's centre may stand from the middle: the words stay on the screen over
  // an outer button, while the arrow still points at it.
  float maxOffset = 0.0f;  // canvas units

  TutorialPointer() = default;
  // A copy listens for itself once it wakes.
  TutorialPointer(const TutorialPointer& other)
      : Behaviour(other),
        pointer(other.pointer),
        caption(other.caption),
        arrow(other.arrow),
        maxOffset(other.maxOffset) {}

  // "Tap to crawl" and the like, for the mode a ready zone demands.
  static std::string_view Words(WalkType mode);
  static bool Learnt();

  void OnCreate() override;  // listens to the movement presses
  void OnFrame() override;   // follows the demanded button, or hides
  void VisitRefs(const hr::RefVisitor& visit) override;

  int rightPresses() const { return rightPresses_; }

 private:
  // The button the pointer should point at now, or nullptr when it should not show.
  const hr::UiRect* Target() const;
  void Show(const hr::UiRect& button);
  void Hide();

  int rightPresses_ = 0;
  hr::Connection pressed_;
};
