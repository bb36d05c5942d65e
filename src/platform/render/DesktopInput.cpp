// SPDX-License-Identifier: MIT
#include "platform/render/DesktopInput.h"

#include <SDL.h>

namespace hr {
namespace {

DesktopInput::Action TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return DesktopInput::Action::Resized;
    case SDL_WINDOWEVENT_CLOSE:
      return DesktopInput::Action::Quit;
    default:
      return DesktopInput::Action::None;
  }
}

DesktopInput::Action TranslateMouseDown(const SDL_MouseButtonEvent& event,
                                        const DesktopInput::Metrics& metrics) {
  // SDL also reports a touch as a mouse click; the finger event has queued it already.
  if (event.which == SDL_TOUCH_MOUSEID) return DesktopInput::Action::None;
  if (event.button != SDL_BUTTON_LEFT) return DesktopInput::Action::None;
  const glm::vec2 point{static_cast<float>(event.x), static_cast<float>(event.y)};
  Input::QueueClick(DesktopInput::WindowToScreen(point, metrics));
  return DesktopInput::Action::None;
}

DesktopInput::Action TranslateFingerDown(const SDL_TouchFingerEvent& event,
                                         const DesktopInput::Metrics& metrics) {
  // ... and where the platform turns mouse clicks into touches, the mouse event counts.
  if (event.touchId == SDL_MOUSE_TOUCHID) return DesktopInput::Action::None;
  // Finger positions are fractions of the window.
  Input::QueueClick(glm::vec2(event.x, event.y) * glm::vec2(metrics.drawableSize));
  return DesktopInput::Action::None;
}

DesktopInput::Action TranslateKeyDown(const SDL_KeyboardEvent& event) {
  // A held key is one press, not a stream of them.
  if (event.repeat) return DesktopInput::Action::None;
  const KeyCode key = DesktopInput::KeyOf(event.keysym);
  if (key == KeyCode::None) return DesktopInput::Action::None;
  Input::QueueKeyDown(key);
  return key == KeyCode::F11 ? DesktopInput::Action::ToggleFullscreen : DesktopInput::Action::None;
}

}  // namespace

DesktopInput::Action DesktopInput::Translate(const SDL_Event& event, const Metrics& metrics) {
  switch (event.type) {
    case SDL_QUIT:
      return Action::Quit;
    case SDL_WINDOWEVENT:
      return TranslateWindowEvent(event.window);
    case SDL_MOUSEBUTTONDOWN:
      return TranslateMouseDown(event.button, metrics);
    case SDL_FINGERDOWN:
      return TranslateFingerDown(event.tfinger, metrics);
    case SDL_KEYDOWN:
      return TranslateKeyDown(event.key);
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

glm::vec2 DesktopInput::WindowToScreen(glm::vec2 windowPoint, const Metrics& metrics) {
  if (metrics.windowSize.x <= 0 || metrics.windowSize.y <= 0) return windowPoint;
  return windowPoint * glm::vec2(metrics.drawableSize) / glm::vec2(metrics.windowSize);
}

}  // namespace hr
