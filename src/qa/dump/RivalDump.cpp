// SPDX-License-Identifier: MIT
// The dump's "rival" section.
#include "qa/DumpSections.h"

#include "gameplay/FakeRunner.h"
#include "platform/engine/Engine.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"

namespace qa::dump {
namespace {

// Flattens the rival's fields and accessors into one object, with walk types written by name. The
// session hands the rival out as a reference, so this section has no null case of its own. Keys
// shared with the runner's section have the same text, so a script can compare the two by changing
// only the first step of a path, as in "rival.NowType" and "runner.NowType".
Json RivalOf(const FakeRunner& rival) {
  return {{"Brain", Num(rival.Brain)},
          {"MoveDirection", Vec(rival.MoveDirection)},
          {"SillyClock", Num(rival.sillyClock())},
          {"BasicSillyTime", Num(rival.BasicSillyTime)},
          {"BasicSpeed", Num(rival.BasicSpeed)},
          {"SpeedRatio", Num(rival.speedRatio())},
          {"SpeedBouns", Num(rival.speedBonus())},
          {"isInGame", rival.isInGame},
          {"IsRun", rival.IsRun},
          {"IsLock", rival.IsLock},
          {"NeedChange", rival.NeedChange},
          {"AimType", WalkTypeName(rival.AimType)},
          {"NowType", WalkTypeName(rival.NowType)},
          {"Speed", Num(rival.Speed())},
          {"position", Vec(rival.transform().position())},
          {"active", rival.sceneObject().isShown()},
          {"animator", AnimatorOf(rival.animator.get())}};
}

}  // namespace

Json Rival(SessionView& session) {
  return RivalOf(session.rival());
}

}  // namespace qa::dump
