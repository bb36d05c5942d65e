// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "gameplay/FakeRunner.h"
#include "gameplay/GameController.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "tools/SaveToPng.h"

namespace app {

// The game scene as the builder made it: the components others reach, and every object it made
// by its name, which is unique in the scene.
struct GameScene {
  hr::Ref<TestControl> level;
  hr::Ref<SimpleRunnerControl> runner;
  hr::Ref<FakeRunner> rival;
  hr::Ref<GameController> rig;
  hr::Ref<SaveToPng> skinIcons;  // the developer's skin icon studio, when it was built
  std::map<std::string, hr::Ref<hr::GameObject>, std::less<>> objects;

  // nullptr for a name the builder did not make, or an object destroyed since.
  hr::GameObject* Find(std::string_view name) const {
    const auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second.get();
  }
};

}  // namespace app
