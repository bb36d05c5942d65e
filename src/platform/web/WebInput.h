// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/DesktopInput.h"

union SDL_Event;

namespace hr {

// Turns the page's SDL events into the game's input, the way a phone's screen works: a tap is a
// click where the finger lifts, if it lifts on what it came down on, so that a finger that
// slides off a button before lifting presses nothing; and a finger that comes down while
// another is still on the glass presses nothing, so that a thumb resting on the screen never
// lets a second one press a second button. A mouse clicks, keys and game controllers press as
// on the desktop. What only the page can carry out (it was hidden, shown again, or its canvas
// changed size) comes back as an action; the browser's own keys (F11, closing the tab) are left
// to the browser.
class WebInput final {
 public:
  enum class Action { None, Hidden, Shown, Resized };
  // What a click at a screen point would go to (nullptr: nothing); by default the UI's answer.
  using TargetAt = std::function<const void*(glm::vec2 screenPoint)>;

  WebInput();
  explicit WebInput(TargetAt targetAt) : targetAt_(std::move(targetAt)) {}

  Action Translate(const SDL_Event& event, const DesktopInput::Context& context);
  // Fingers on the glass.
  std::size_t fingersDown() const { return fingers_.size(); }

 private:
  // The finger that came down on empty glass, and what it came down on.
  struct Press {
    std::int64_t finger = 0;
    const void* target = nullptr;
  };

  Action TranslateFinger(const SDL_Event& event, const DesktopInput::Context& context);
  void Lift(std::int64_t finger, glm::vec2 at);

  TargetAt targetAt_;
  std::vector<std::int64_t> fingers_;
  std::optional<Press> press_;
};

}  // namespace hr
