// SPDX-License-Identifier: MIT
#include "cutscene/DramaScriptMaker.h"

#include <cassert>

#include "cutscene/DramaScript.h"
#include "cutscene/TempScriptControl.h"
#include "platform/engine/SceneObject.h"

namespace {

// Turns a cut-scene plan into live components. Each order list is copied in its given sequence
// into an actor script, which Make hands to the director on the finish line. Nothing is sorted
// here, and the director looks only at the front order, so a late order listed first holds back
// those behind it.
ActorScript ScriptOf(const std::vector<CutSceneOrder>& orders) {
  ActorScript script;
  for (const CutSceneOrder& order : orders)
    script.Order.push_back({order.delay, order.state, order.move});
  return script;
}

}  // namespace

void DramaScriptMaker::Make(hr::SceneObject& finishLine, const CutScenePlan& plan,
                            const std::vector<hr::SceneObject*>& actors) {
  assert(actors.size() == plan.actors.size() && "one object for every actor of the scene");
  DramaScript& director = finishLine.Add<DramaScript>();
  director.MainActorScripts = ScriptOf(plan.main);
  for (std::size_t i = 0; i < actors.size(); ++i) {
    TempScriptControl& actor = actors[i]->Add<TempScriptControl>();
    actor.MoveSpeed = plan.actors[i].speed;
    // Actor and script are appended in the same pass, because the director pairs them by index.
    director.OtherActor.emplace_back(actor);
    director.OtherActorScripts.push_back(ScriptOf(plan.actors[i].orders));
  }
}
