// SPDX-License-Identifier: MIT
// The dump's "result" section: the result screens' own state.
#include "qa/DumpSections.h"

#include "platform/engine/Engine.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "ui/InGameUIController.h"

namespace qa::dump {

Json Result(SessionView& session) {
  const InGameUIController* results = session.results();
  if (!results) return nullptr;
  return {{"resultCoin", results->ResultCoin()},
          {"resultKey", results->ResultKey()},
          {"isUnlockNew", results->IsUnlockNew()}};
}

}  // namespace qa::dump
