// SPDX-License-Identifier: MIT
// The dump's "widgets" section: the skin progress icon and the unlock page.
#include "qa/DumpSections.h"

#include "app/GameSession.h"
#include "app/scene/GameScene.h"
#include "qa/DumpValues.h"
#include "ui/GameProgress.h"
#include "ui/UnlockPage.h"

namespace qa::dump {

Json Widgets(app::GameSession& session) {
  const app::GameScene& scene = session.scene();
  const GameProgress* progress = scene.progress.get();
  const UnlockPage* unlock = scene.unlockPage.get();
  return {{"progress", progress ? Json{{"LastProgress", Num(progress->lastProgress())}} : Json()},
          {"unlock", unlock ? Json{{"CloseCountDown", Num(unlock->closeCountDown())}} : Json()}};
}

}  // namespace qa::dump
