// SPDX-License-Identifier: MIT
#pragma once

#include "platform/engine/Component.h"

// What the finish line starts on its own object when the player's runner arrives: the finish
// cut-scene. The player lives in a layer above the run, so the line knows it only by this flag.
class CutScenePlayer : public hr::Component {
 public:
  bool IsPlay = false;  // set by the finish line; nothing sets it back
};
