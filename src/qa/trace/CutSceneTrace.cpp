// SPDX-License-Identifier: MIT
// "order": a cut-scene director hands an actor its next order.
#include "cutscene/DramaScript.h"
#include "cutscene/TempScriptControl.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/trace/ConnectedSource.h"

namespace qa::trace {
namespace {

// The player's runner as "runner", anyone else by object name, as the dump names them.
std::string ActorName(const TempScriptControl& actor) {
  if (actor.sceneObject().Get<SimpleRunnerControl>()) return "runner";
  return actor.sceneObject().name();
}

// "rival" for a director on the rival's copy of the track, "runner" otherwise.
std::string Track(const DramaScript& director, const TestControl& level) {
  const hr::SceneObject* rival = level.fakeMap();
  const bool onRival = rival && director.transform().IsChildOf(rival->transform());
  return onRival ? "rival" : "runner";
}

}  // namespace

std::unique_ptr<TraceSource> CutScene(SessionView& session, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  source->Hold(DramaScript::orderCarriedOut.Connect(
      [&session, &trace](const DramaScript& director, const TempScriptControl& actor,
                         const DoThisAt& order) {
        if (!trace.heard()) return;
        trace.Emit({{"event", "order"},
                    {"actor", ActorName(actor)},
                    {"track", Track(director, session.level())},
                    {"delay", dump::Num(order.Delay)},
                    {"state", order.Animator},
                    {"offset", dump::Vec(order.MoveTo)}});
      }));
  return source;
}

}  // namespace qa::trace
