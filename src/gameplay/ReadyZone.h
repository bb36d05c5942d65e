// SPDX-License-Identifier: MIT
#pragma once

#include "gameplay/WalkType.h"
#include "platform/engine/Component.h"

// Before a section: demands the section's mode and opens the perfect window.
class ReadyZone final : public hr::Behaviour<ReadyZone> {
 public:
  static constexpr float kRivalDifficulty = 2.0f;

  WalkType type = WalkType::Crawl;

  void OnZoneEnter(hr::Collider& other) override;
  void OnZoneExit(hr::Collider& other) override;
};
