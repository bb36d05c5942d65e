// SPDX-License-Identifier: MIT
// The dump's "result" section: the result screens' own state.
#include "qa/DumpSections.h"

#include "app/GameSession.h"
#include "app/scene/GameScene.h"
#include "qa/DumpValues.h"
#include "ui/InGameUIController.h"

namespace qa::dump {

Json Result(app::GameSession& session) {
  const InGameUIController* results = session.scene().results.get();
  if (!results) return nullptr;
  return {{"resultCoin", results->ResultCoin()},
          {"resultKey", results->ResultKey()},
          {"isUnlockNew", results->IsUnlockNew()}};
}

}  // namespace qa::dump
