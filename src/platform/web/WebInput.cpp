// SPDX-License-Identifier: MIT
#include "platform/web/WebInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/ui/UiSystem.h"

namespace hr {

WebInput::WebInput()
    : targetAt_([](glm::vec2 at) -> const void* { return UiSystem::HandlerAt(at); }) {}

WebInput::Action WebInput::Translate(const SDL_Event& event, const DesktopInput::Context& context) {
  switch (event.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
      return TranslateFinger(event, context);
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
          // A hidden page hears no more of the fingers that were on it.
          fingers_.clear();
          press_.reset();
          return Action::Hidden;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          return Action::Shown;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          return Action::Resized;
        default:
          // The page keeps playing when another window takes the focus, as long as it shows.
          return Action::None;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_KEYDOWN: {
      DesktopInput::Context page = context;
      page.fullscreen = false;  // the browser leaves fullscreen itself
      DesktopInput::Translate(event, page);
      return Action::None;
    }
    default:
      return Action::None;
  }
}

WebInput::Action WebInput::TranslateFinger(const SDL_Event& event,
                                           const DesktopInput::Context& context) {
  const SDL_TouchFingerEvent& finger = event.tfinger;
  // Where the browser makes touches of mouse clicks, the mouse event counts.
  if (finger.touchId == SDL_MOUSE_TOUCHID) return Action::None;
  const auto id = static_cast<std::int64_t>(finger.fingerId);
  // Finger positions are fractions of the canvas.
  const glm::vec2 at = glm::vec2(finger.x, finger.y) * glm::vec2(context.drawableSize);
  if (event.type == SDL_FINGERUP) {
    std::erase(fingers_, id);
    Lift(id, at);
    return Action::None;
  }
  const bool first = fingers_.empty();
  if (std::find(fingers_.begin(), fingers_.end(), id) == fingers_.end()) fingers_.push_back(id);
  if (first) press_ = Press{id, targetAt_(at)};
  return Action::None;
}

// The target is asked again at the lift: what the finger came down on may have gone meanwhile.
void WebInput::Lift(std::int64_t finger, glm::vec2 at) {
  if (!press_ || press_->finger != finger) return;
  const bool same = targetAt_(at) == press_->target;
  press_.reset();
  if (same) Input::QueueClick(at);
}

}  // namespace hr
