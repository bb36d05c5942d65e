// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Input.h"
#include "platform/engine/Ref.h"

namespace hr {

class Button;
class Engine;
class SceneObject;
class UiRect;
class UiSystem;

// How a game controller gets around screens made for the pointer. While the game says its
// pad plays (a run is in play) and a button bound to what a pad key stands for on the keyboard
// (ShortcutOf) can be clicked, the d-pad and A press those buttons, so that a run plays the
// same from the pad as from the keys. Everywhere else (the home screen, a panel over the run)
// they move a selection between the buttons a click would reach, to the nearest one in the
// pressed direction, and A clicks the selected one; the buttons the pad plays are never
// selected. The selection shows as a frame around its button; it lapses when the button can no
// longer be clicked (a panel came over it, the screen changed), and the next press starts again
// from the button nearest the screen's centre.
class PadNavigation final {
 public:
  static constexpr float kFrameThickness = 10.0f;  // canvas units
  // Over every canvas, an advertisement's too: it only ever frames a button that a click would
  // reach, so nothing it covers matters.
  static constexpr int kSortingOrder = 32000;

  // The keyboard key a pad key presses; the key itself for every other.
  static KeyCode ShortcutOf(KeyCode key);
  static bool IsPadKey(KeyCode key);

  // Told by the game whenever it changes: whether the pad plays the buttons bound to it.
  void SetPlays(bool plays) { plays_ = plays; }
  // Whether a pad key now presses its shortcut rather than moving the selection.
  bool Plays(const Engine& engine) const;
  // A pad key that does not play: moves or uses the selection.
  void Handle(Engine& engine, UiSystem& ui, KeyCode key);
  // Once a frame after the keys: the frame follows its button, or goes with the selection.
  void Follow(Engine& engine);

  Button* selected() const;

 private:
  static bool PlayedByThePad(const Button& button);
  static Button* Nearest(const Engine& engine, KeyCode direction, const Button* from);
  UiRect& Frame(Engine& engine);  // the box the frame's sides line

  bool plays_ = false;
  Ref<Button> selected_;
  Ref<SceneObject> frame_;
  Ref<UiRect> box_;
};

}  // namespace hr
