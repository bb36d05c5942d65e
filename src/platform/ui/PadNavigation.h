// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"

namespace hr {

class Button;
class Engine;
class GameObject;
class RectTransform;
class UiSystem;

// How a game controller gets around screens made for the pointer. Its d-pad and A button
// first press what they stand for on the keyboard (ShortcutOf), so that a run plays the same
// from the pad as from the keys. Where nothing is bound to that key and no button bound to
// one of the pad's keys can be clicked (no run's controls are on the screen), they move a
// selection between the buttons a click would reach, the nearest one in the pressed
// direction, and A clicks the selected one. The selection shows as a frame around its button;
// it lapses when the button can no longer be clicked (a panel came over it, the screen
// changed), and the next press starts again from the button nearest the screen's centre.
class PadNavigation final {
 public:
  static constexpr float kFrameThickness = 10.0f;  // canvas units
  static constexpr int kSortingOrder = 29000;      // over the game's canvases, under an ad's

  // The keyboard key a pad key presses; the key itself for every other.
  static KeyCode ShortcutOf(KeyCode key);
  static bool IsPadKey(KeyCode key);

  // A pad key that no shortcut took. True if it moved or used the selection.
  bool Handle(Engine& engine, UiSystem& ui, KeyCode key);
  // Once a frame after the keys: the frame follows its button, or goes with the selection.
  void Follow(Engine& engine);

  Button* selected() const;

 private:
  static bool RunControlsShown(const Engine& engine);
  static Button* Nearest(const Engine& engine, KeyCode direction, const Button* from);
  RectTransform& Frame(Engine& engine);  // the box the frame's sides line

  Ref<Button> selected_;
  Ref<GameObject> frame_;
  Ref<RectTransform> box_;
};

}  // namespace hr
