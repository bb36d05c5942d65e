// SPDX-License-Identifier: MIT
#include "app/KeyShortcuts.h"

#include <array>

#include "platform/engine/Input.h"

// Maps number keys to movement buttons by position, so key 2 presses Buttons[1]. A list shorter
// than three ends the loop early, and an unset button is skipped.
void KeyShortcuts::Update() {
  static constexpr std::array<hr::KeyCode, 3> kMovementKeys{
      hr::KeyCode::Alpha1, hr::KeyCode::Alpha2, hr::KeyCode::Alpha3};
  for (std::size_t i = 0; i < kMovementKeys.size() && i < Buttons.size(); ++i)
    if (hr::Input::GetKeyDown(kMovementKeys[i]))
      if (hr::Button* button = Buttons[i].get()) button->Press();
  if (hr::Input::GetKeyDown(hr::KeyCode::Space))
    if (hr::Button* start = startGameBtn.get()) start->Press();
}
