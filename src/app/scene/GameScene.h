// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/FakeRunner.h"
#include "gameplay/GameController.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Signal.h"
#include "tools/SaveToPng.h"
#include "ui/GameProgress.h"
#include "ui/InGameUIController.h"
#include "ui/OpenBoxUIController.h"
#include "ui/TextAddOne.h"
#include "ui/UnlockPage.h"

class CommonUIControl;
class SettingWindow;

namespace app {

// The game scene as the builder made it: the components others reach, and every object it made
// by its name, which is unique in the scene.
struct GameScene {
  hr::Ref<TestControl> level;
  hr::Ref<SimpleRunnerControl> runner;
  hr::Ref<FakeRunner> rival;
  hr::Ref<GameController> rig;
  hr::Ref<SaveToPng> skinIcons;  // the developer's skin icon studio, when it was built
  hr::Ref<InGameUIController> results;
  hr::Ref<OpenBoxUIController> chest;
  hr::Ref<UnlockPage> unlockPage;
  hr::Ref<GameProgress> progress;
  hr::Ref<TextAddOne> floatingText;
  // The floating text's cues from the run (a coin, a perfect press), for the scene's life.
  std::vector<hr::Connection> cues;
  hr::Ref<CommonUIControl> home;
  hr::Ref<SettingWindow> settings;
  std::map<std::string, hr::Ref<hr::SceneObject>, std::less<>> objects;

  // nullptr for a name the builder did not make, or an object destroyed since.
  hr::SceneObject* Find(std::string_view name) const {
    const auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second.get();
  }
};

}  // namespace app
