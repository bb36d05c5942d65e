// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/engine/Input.h"

union SDL_Event;

namespace hr {

// The game controllers plugged into the desktop, through SDL's game-controller API: every
// controller connected when they start and every one plugged in later is opened, an unplugged
// one is closed. Their buttons reach the game as keys (KeyFor), so that a controller presses
// exactly what the keyboard does; the left stick, pushed, presses the d-pad's keys. Main thread.
class GameControllers final {
 public:
  // One rumble: the strength of the heavy and the light motor (0..65535) and how long.
  struct Rumble {
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    std::uint32_t milliseconds = 0;
  };

  GameControllers() = delete;

  // Starts SDL's game-controller support (once for every user: each Start is matched by a
  // Stop) and opens the controllers already connected. False if SDL cannot start it.
  static bool Start();
  static void Stop();

  // A controller plugged in or out, a button pressed (queued into Input as its key) or the
  // stick moved. False for every other event.
  static bool Handle(const SDL_Event& event);

  static int connected();
  static bool CanRumble();  // some connected controller has a rumble motor
  // Rumbles every connected controller that can; false if none could.
  static bool Play(const Rumble& rumble);

  // The game key of a controller button (an SDL_GameControllerButton), or KeyCode::None.
  static KeyCode KeyFor(int button);
};

}  // namespace hr
