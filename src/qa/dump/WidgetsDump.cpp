// SPDX-License-Identifier: MIT
// The dump's "widgets" section: the skin progress icon and the unlock page.
#include "qa/DumpSections.h"

#include "platform/engine/Engine.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "ui/GameProgress.h"
#include "ui/UnlockPage.h"

namespace qa::dump {

Json Widgets(SessionView& session) {
  const GameProgress* progress = session.progress();
  const UnlockPage* unlock = session.unlockPage();
  return {{"progress", progress ? Json{{"LastProgress", Num(progress->lastProgress())}} : Json()},
          {"unlock", unlock ? Json{{"CloseCountDown", Num(unlock->closeCountDown())}} : Json()}};
}

}  // namespace qa::dump
