// SPDX-License-Identifier: MIT
#include "common/DontDestroyScript.h"

#include "platform/engine/Engine.h"

void DontDestroyScript::OnCreate() {
  if (Instance && Instance.get() != this) {
    // At the end of the frame: an object destroyed inside its own creation hook would be freed
    // under the engine call that is creating it.
    engine().Destroy(sceneObject());
    return;
  }
  Instance = hr::Ref<DontDestroyScript>(this);
  engine().KeepAcrossScenes(sceneObject());
}
