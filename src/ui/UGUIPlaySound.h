// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "platform/engine/Component.h"

namespace hr {
struct AudioClip;
}

// The click sound of a UI element: played through the UI sound player whenever the pointer
// clicks the element, also when its button refuses the press (it is not interactable), but not
// when the button component itself is switched off.
class UGUIPlaySound final : public hr::Behaviour<UGUIPlaySound> {
 public:
  std::shared_ptr<hr::AudioClip> audioClip;
  float volume = 1.0f;
  float pitch = 1.0f;

  // Enabled, and the object has no button or an enabled one (interactable or not).
  bool canPlay() const;

  void OnPointerClick() override;
};
