// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Signal.h"
#include "platform/ui/PadNavigation.h"

namespace hr {

class Engine;
class SceneObject;
class Button;
class Graphic;

// Pointer dispatch for the retained UI. A click goes to the topmost active raycast-target
// graphic under it (canvases by sorting order, then later in the hierarchy on top). From that
// object upwards, the first object with an enabled button or a click-wanting component takes
// it: an interactable button fires its click list and the components there are told through
// OnPointerClick, in component order. A button that is not interactable takes the click
// without firing its list (nothing behind or above it fires either), and the components there
// are still told: they decide for themselves whether a refused press matters to them.
class UiSystem final : public EngineSystem {
 public:
  // What one click did, told before anything fires (the targets may not outlive the click).
  struct ClickEvent {
    glm::vec2 screen{0.0f};
    const SceneObject* hit = nullptr;      // the object of the graphic under the pointer
    const SceneObject* handler = nullptr;  // the object that took the click
    bool delivered = false;  // false if missed, or refused by a non-interactable button
  };

  // The system installed in the live engine.
  static UiSystem& Instance();

  // Every graphic that would be drawn now, back to front: active and enabled, under an
  // enabled canvas, ordered by the nearest canvas's sorting order, then hierarchy order.
  static std::vector<Graphic*> DrawOrder(const Engine& engine);
  // The graphic a click at this screen point would hit, or nullptr.
  static Graphic* Raycast(glm::vec2 screenPoint);
  // The object that a click at this screen point would go to, or nullptr.
  static const SceneObject* HandlerAt(glm::vec2 screenPoint);
  // The screen point of the centre of an object's rectangle (for scripted clicks).
  static glm::vec2 ScreenCenter(const SceneObject& object);

  // Delivers a click now (the frame loop does this for Input's clicks); true if a handler took
  // it and no non-interactable button refused it.
  bool Click(glm::vec2 screenPoint);
  // Every click, before anything fires; for traces.
  Signal<const ClickEvent&>& clicks() { return clicks_; }

  // This frame's clicks, then its shortcut keys and a controller's menu moves, before any
  // per-frame hook.
  void DispatchPointer(Engine& engine) override;
  // Whether a click on the button's centre would reach it: nothing over it takes the click.
  static bool WouldTakeClick(const Button& button);
  // The button a controller has selected on a menu, or nullptr.
  Button* padSelection() const { return navigation_.selected(); }
  // Whether a controller's d-pad and A play the buttons bound to them (a run is in play)
  // rather than getting around the menus.
  void SetPadPlays(bool plays) { navigation_.SetPlays(plays); }

 private:
  static void PressShortcuts(const Engine& engine, KeyCode key);

  Signal<const ClickEvent&> clicks_;
  PadNavigation navigation_;
};

}  // namespace hr
