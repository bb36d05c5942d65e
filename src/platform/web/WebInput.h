// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/DesktopInput.h"

union SDL_Event;

namespace hr {

// Turns the page's SDL events into the game's input, the way a phone's screen works: a tap is a
// click where the finger lands, and a finger that comes down while another is still on the
// glass presses nothing, so that a thumb resting on the screen never lets a second one press a
// second button. A mouse clicks, keys and game controllers press as on the desktop. What only
// the page can carry out (it was hidden, shown again, or its canvas changed size) comes back
// as an action; the browser's own keys (F11, closing the tab) are left to the browser.
class WebInput final {
 public:
  enum class Action { None, Hidden, Shown, Resized };

  Action Translate(const SDL_Event& event, const DesktopInput::Context& context);
  // Fingers on the glass.
  std::size_t fingersDown() const { return fingers_.size(); }

 private:
  Action TranslateFinger(const SDL_Event& event, const DesktopInput::Context& context);

  std::vector<std::int64_t> fingers_;
};

}  // namespace hr
