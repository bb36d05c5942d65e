// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"

// Keeps one object alive across scene changes; a second marker removes its own object.
class DontDestroyScript final : public hr::Behaviour<DontDestroyScript> {
 public:
  static inline hr::Ref<DontDestroyScript> Instance;  // the live marker

  void OnCreate() override;
};
