// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Input.h"

union SDL_Event;
struct SDL_Keysym;

namespace hr {

// Turns one SDL event into the game's input: clicks and key presses go to Input's queue, in
// screen pixels with the origin top left. What only the window can carry out comes back as
// an action.
class DesktopInput final {
 public:
  // What the translation depends on: mouse positions arrive in window points while the screen
  // is in drawable pixels (on a high-density display the two differ); Escape leaves fullscreen
  // before it means anything to the game; the developer's keys exist only for developers.
  struct Context {
    glm::ivec2 windowSize{0};    // points
    glm::ivec2 drawableSize{0};  // pixels
    bool fullscreen = false;
    bool developerKeys = false;  // Q
  };
  enum class Action {
    None,
    Quit,
    ToggleFullscreen,
    LeaveFullscreen,
    Resized,
    FocusLost,
    FocusGained,
    Minimised,
    Restored,
  };

  DesktopInput() = delete;

  static Action Translate(const SDL_Event& event, const Context& context);
  // The game key for a physical key, or KeyCode::None.
  static KeyCode KeyOf(const SDL_Keysym& key);
  static glm::vec2 WindowToScreen(glm::vec2 windowPoint, const Context& context);
};

}  // namespace hr
