// SPDX-License-Identifier: MIT
#include "common/Rotate.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// Scaling by the frame time keeps the turning rate independent of frame rate.
void Rotate::OnFrame() {
  transform().Rotate(eulerAngles * speed * hr::Time::frameTime(), hr::Space::Self);
}
