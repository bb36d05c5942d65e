// SPDX-License-Identifier: MIT
#include "cutscene/DramaScript.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "cutscene/TempScriptControl.h"
#include "gameplay/GameController.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

std::string DramaScript::Where() const {
  const SectionGround* piece = sceneObject().FindInParents<SectionGround>();
  return "DramaScript on " + (piece ? piece->sceneObject().name() : sceneObject().name());
}

void DramaScript::OnFirstFrame() {
  if (const TestControl* control = TestControl::Instance.get())
    if (const SimpleRunnerControl* runner = control->Runner.get())
      MainActor = hr::Ref<TempScriptControl>(runner->sceneObject().Get<TempScriptControl>());
  // Broken content plays what it can and says once what it leaves out.
  if (!MainActor && !MainActorScripts.Order.empty())
    hr::Debug::Log(
        fmt::format("{}: the runner carries no TempScriptControl; the main actor's {} "
                    "orders are skipped",
                    Where(), MainActorScripts.Order.size()));
  if (OtherActorScripts.size() > OtherActor.size())
    hr::Debug::Log(fmt::format("{}: {} actor scripts but {} actors; scripts {} and on are skipped",
                               Where(), OtherActorScripts.size(), OtherActor.size(),
                               OtherActor.size()));
}

void DramaScript::OnFrame() {
  // A level reset on the frame after the finish takes the scene down with the track; an order
  // handed out now would only send the runner walking into the next level.
  if (!IsPlay || Leaving()) return;
  HoldCamera();
  TimeLine += hr::Time::frameTime();
  CarryOutNext(MainActorScripts, MainActor);
  const std::size_t cast = std::min(OtherActorScripts.size(), OtherActor.size());
  for (std::size_t i = 0; i < cast; ++i) CarryOutNext(OtherActorScripts[i], OtherActor[i]);
}

void DramaScript::OnDestroyed() {
  if (TempScriptControl* main = MainActor.get()) main->StopWalk();
}

bool DramaScript::Leaving() const {
  for (const hr::SceneObject* o = &sceneObject(); o; o = o->parentObject())
    if (o->destroyPending()) return true;
  return false;
}

void DramaScript::CarryOutNext(ActorScript& script, const hr::Ref<TempScriptControl>& ref) {
  TempScriptControl* actor = ref.get();
  if (!actor || script.Order.empty() || !(script.Order.front().Delay < TimeLine)) return;
  const DoThisAt order = std::move(script.Order.front());
  script.Order.pop_front();
  actor->DoAnimator(order.Animator);
  actor->MoveTo(order.MoveTo);
  orderCarriedOut.Emit(*this, *actor, order);
}

// The camera rides on the runner, whom the scene may turn towards it.
void DramaScript::HoldCamera() {
  if (std::exchange(cameraHeld_, true)) return;
  if (GameController* rig = GameController::Instance.get()) rig->HoldCamera();
}

void DramaScript::VisitRefs(const hr::RefVisitor& visit) {
  visit(MainActor);
  visit(OtherActor);
}
