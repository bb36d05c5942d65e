// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"

// The finish: whichever runner arrives first ends the run for both.
class FinalLine final : public hr::Behaviour<FinalLine> {
 public:
  void OnZoneEnter(hr::Collider& other) override;
};
