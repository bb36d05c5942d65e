// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Collider.h"
#include "platform/engine/SceneObject.h"

class FakeRunner;
class SimpleRunnerControl;

// Which runners a zone's contact concerns: the player's runner and the rival are looked for
// separately on the collider's object and its parents. Nothing without the "Player" tag.
struct ZoneContact {
  SimpleRunnerControl* runner = nullptr;
  FakeRunner* rival = nullptr;
  bool isPlayerTagged = false;

  static ZoneContact Of(const hr::Collider& other);
};
