// SPDX-License-Identifier: MIT
#pragma once

#include "gameplay/WalkType.h"
#include "platform/engine/Component.h"

// Over a section: holds the mode until its end.
class LockZone final : public hr::Behaviour<LockZone> {
 public:
  static constexpr float kRivalDifficulty = 1.0f;

  WalkType type = WalkType::Crawl;

  void OnZoneEnter(hr::Collider& other) override;
  void OnZoneExit(hr::Collider& other) override;
};
