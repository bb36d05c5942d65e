// SPDX-License-Identifier: MIT
// The dump's "chest" section: the chest room's keys, opened boxes and hidden skin.
#include "qa/DumpSections.h"

#include "app/GameSession.h"
#include "app/scene/GameScene.h"
#include "qa/DumpValues.h"
#include "ui/OpenBoxUIController.h"

namespace qa::dump {

Json Chest(app::GameSession& session) {
  const OpenBoxUIController* room = session.scene().chest.get();
  if (!room) return nullptr;
  return {{"nowKeyCount", room->nowKeyCount},
          {"openBoxIndex", room->OpenBoxIndex()},
          {"itemRewardId", room->ItemRewardId()},
          {"itemRewardBoxIndex", room->ItemRewardBoxIndex()}};
}

}  // namespace qa::dump
