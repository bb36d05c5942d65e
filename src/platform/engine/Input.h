// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace hr {

// Besides the keyboard's keys: a game controller's Start button, its d-pad and A button (which
// press what the keyboard's digits do in a run, and get around menus elsewhere), and the
// window going to the background (it lost the focus or was minimised) and coming back, which
// reach the game as input so that recordings and scripts carry them like any key.
enum class KeyCode {
  None,
  Q,
  Space,
  Escape,
  Alpha1,
  Alpha2,
  Alpha3,
  F11,
  Start,
  PadLeft,
  PadRight,
  PadUp,
  PadDown,
  PadA,
  Background,
  Foreground
};

// Keyboard and pointer state of the current frame. Backends and scripts queue what happened;
// the frame loop makes it current at its input step, so a press is seen for exactly one frame.
class Input final {
 public:
  Input() = delete;

  static bool GetKeyDown(KeyCode key);
  // This frame's key presses, in the order they arrived.
  static const std::vector<KeyCode>& KeysDown();
  // Pointer clicks of this frame, in screen pixels (origin top left).
  static const std::vector<glm::vec2>& Clicks();

  static void QueueKeyDown(KeyCode key);
  static void QueueClick(glm::vec2 screenPosition);
  static void BeginFrame();
  static void Reset();

  static KeyCode KeyFromName(std::string_view name);
  // The name KeyFromName reads back ("Space", "1", ...).
  static std::string_view KeyName(KeyCode key);
};

}  // namespace hr
