// SPDX-License-Identifier: MIT
#include "tools/Rotate.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// Scaling by the frame's time keeps the turning speed independent of frame rate.
void Rotate::Update() {
  transform().Rotate(eulerAngles * speed * hr::Time::deltaTime(), hr::Space::Self);
}
