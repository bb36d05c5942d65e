// SPDX-License-Identifier: MIT
#include "platform/render/DesktopInput.h"

#include <SDL.h>

namespace hr {
namespace {

DesktopInput::Action TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another display may have another pixel density
      return DesktopInput::Action::Resized;
    case SDL_WINDOWEVENT_CLOSE:
      return DesktopInput::Action::Quit;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return DesktopInput::Action::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return DesktopInput::Action::FocusGained;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return DesktopInput::Action::Minimised;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      return DesktopInput::Action::Restored;
    default:
      return DesktopInput::Action::None;
  }
}

DesktopInput::Action TranslateMouseDown(const SDL_MouseButtonEvent& event,
                                        const DesktopInput::Context& context) {
  // SDL also reports a touch as a mouse click; the finger event has queued it already.
  if (event.which == SDL_TOUCH_MOUSEID) return DesktopInput::Action::None;
  if (event.button != SDL_BUTTON_LEFT) return DesktopInput::Action::None;
  const glm::vec2 point{static_cast<float>(event.x), static_cast<float>(event.y)};
  Input::QueueClick(DesktopInput::WindowToScreen(point, context));
  return DesktopInput::Action::None;
}

DesktopInput::Action TranslateFingerDown(const SDL_TouchFingerEvent& event,
                                         const DesktopInput::Context& context) {
  // ... and where the platform turns mouse clicks into touches, the mouse event counts.
  if (event.touchId == SDL_MOUSE_TOUCHID) return DesktopInput::Action::None;
  // Finger positions are fractions of the window.
  Input::QueueClick(glm::vec2(event.x, event.y) * glm::vec2(context.drawableSize));
  return DesktopInput::Action::None;
}

DesktopInput::Action TranslateKeyDown(const SDL_KeyboardEvent& event,
                                      const DesktopInput::Context& context) {
  // A held key is one press, not a stream of them.
  if (event.repeat) return DesktopInput::Action::None;
  const KeyCode key = DesktopInput::KeyOf(event.keysym);
  if (key == KeyCode::None) return DesktopInput::Action::None;
  if (key == KeyCode::Q && !context.developerKeys) return DesktopInput::Action::None;
  // The player's way out of fullscreen, as everywhere on the desktop; the next Escape pauses.
  if (key == KeyCode::Escape && context.fullscreen) return DesktopInput::Action::LeaveFullscreen;
  Input::QueueKeyDown(key);
  return key == KeyCode::F11 ? DesktopInput::Action::ToggleFullscreen : DesktopInput::Action::None;
}

}  // namespace

DesktopInput::Action DesktopInput::Translate(const SDL_Event& event, const Context& context) {
  switch (event.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(event.window);
    case SDL_MOUSEBUTTONDOWN:
      return TranslateMouseDown(event.button, context);
    case SDL_FINGERDOWN:
      return TranslateFingerDown(event.tfinger, context);
    case SDL_KEYDOWN:
      return TranslateKeyDown(event.key, context);
    default:
      return Action::None;
  }
}

KeyCode DesktopInput::KeyOf(const SDL_Keysym& key) {
  // Digits by position, so that layouts whose top row types other signs still have 1-3;
  // the rest by the label on the key.
  switch (key.scancode) {
    case SDL_SCANCODE_1:
    case SDL_SCANCODE_KP_1:
      return KeyCode::Alpha1;
    case SDL_SCANCODE_2:
    case SDL_SCANCODE_KP_2:
      return KeyCode::Alpha2;
    case SDL_SCANCODE_3:
    case SDL_SCANCODE_KP_3:
      return KeyCode::Alpha3;
    default:
      break;
  }
  switch (key.sym) {
    case SDLK_q:
      return KeyCode::Q;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_F11:
      return KeyCode::F11;
    default:
      return KeyCode::None;
  }
}

glm::vec2 DesktopInput::WindowToScreen(glm::vec2 windowPoint, const Context& context) {
  if (context.windowSize.x <= 0 || context.windowSize.y <= 0) return windowPoint;
  return windowPoint * glm::vec2(context.drawableSize) / glm::vec2(context.windowSize);
}

}  // namespace hr
