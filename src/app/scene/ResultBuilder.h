// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class GameProgress;
class InGameUIController;
class OpenBoxUIController;
class TextAddOne;
class UnlockPage;

namespace app {

class UiKit;

// The screens between runs on the canvas: the win screen with its progress widget and key
// icons, the unlock screen, the chest room with its nine boxes and key icons, the fail screen;
// then the skin unlock page, the skin progress icon and the floating text. Every object is named
// after the field it fills (array entries with their index: boxImage0 ... boxImage8).
class ResultBuilder final {
 public:
  static constexpr int kResultKeyIcons = 3;  // the win screen's key row
  static constexpr int kChestKeyIcons = 3;   // the chest room's key row

  struct Built {
    hr::Ref<InGameUIController> results;
    hr::Ref<OpenBoxUIController> chest;
    hr::Ref<UnlockPage> unlockPage;
    hr::Ref<GameProgress> progress;
    hr::Ref<TextAddOne> floatingText;
    // Built showing so that their components wake with the scene; hide them once it has.
    std::vector<hr::Ref<hr::SceneObject>> hideOnceAwake;
  };

  explicit ResultBuilder(UiKit& kit) : kit_(kit) {}

  Built Build(hr::SceneObject& canvas);

 private:
  UiKit& kit_;
};

}  // namespace app
