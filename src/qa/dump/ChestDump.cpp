// SPDX-License-Identifier: MIT
// The dump's "chest" section: the chest room's keys, opened boxes and hidden skin.
#include "qa/DumpSections.h"

#include "platform/engine/Engine.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "ui/OpenBoxUIController.h"

namespace qa::dump {

Json Chest(SessionView& session) {
  const OpenBoxUIController* room = session.chest();
  if (!room) return nullptr;
  return {{"nowKeyCount", room->nowKeyCount},
          {"openBoxIndex", room->OpenBoxIndex()},
          {"itemRewardId", room->ItemRewardId()},
          {"itemRewardBoxIndex", room->ItemRewardBoxIndex()}};
}

}  // namespace qa::dump
