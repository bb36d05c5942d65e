// SPDX-License-Identifier: MIT
// The dump's "cutscene" section: every director with its clock and the orders each of its
// actors has left, and every actor.
#include "qa/DumpSections.h"

#include <string>

#include "cutscene/DramaScript.h"
#include "cutscene/TempScriptControl.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"

namespace qa::dump {
namespace {

// As the trace names them: the player's runner as "runner", anyone else by object name.
Json ActorName(const hr::Ref<TempScriptControl>& ref) {
  const TempScriptControl* actor = ref.get();
  if (!actor) return nullptr;
  // The player is recognised by its component, not by its name, so renaming the object leaves
  // "runner" as it is.
  if (actor->sceneObject().Get<SimpleRunnerControl>()) return "runner";
  return actor->sceneObject().name();
}

// Which track an object is on: "runner" for the player's, "rival" for the copy beside it.
Json TrackOf(const hr::SceneObject& object, const TestControl& level) {
  // Either track may be missing, so each pointer is checked before its transform is used. An
  // object under neither track gets null.
  const hr::SceneObject* player = level.root();
  const hr::SceneObject* rival = level.fakeMap();
  if (player && object.transform().IsChildOf(player->transform())) return "runner";
  if (rival && object.transform().IsChildOf(rival->transform())) return "rival";
  return nullptr;
}

// Keeps the script's own order; a script with no orders gives an empty array, not null.
Json OrdersOf(const ActorScript& script) {
  Json orders = Json::array();
  for (const DoThisAt& order : script.Order)
    orders.push_back(
        {{"Delay", Num(order.Delay)}, {"Animator", order.Animator}, {"MoveTo", Vec(order.MoveTo)}});
  return orders;
}

// Puts the main actor's script first, so scripts[0] is the main actor's and scripts[i + 1] comes
// from OtherActorScripts[i]. The first entry is present even when the main actor is null.
Json DirectorOf(const DramaScript& director, const TestControl& level) {
  Json scripts = Json::array();
  scripts.push_back(
      {{"actor", ActorName(director.MainActor)}, {"Order", OrdersOf(director.MainActorScripts)}});
  for (std::size_t i = 0; i < director.OtherActorScripts.size(); ++i) {
    // Scripts and actors are paired by index, and the lists may differ in length. With three
    // scripts and two actors, the script at index 2 is still listed, with a null actor. Actors
    // beyond the last script do not appear here.
    const bool cast = i < director.OtherActor.size();
    scripts.push_back({{"actor", cast ? ActorName(director.OtherActor[i]) : Json(nullptr)},
                       {"Order", OrdersOf(director.OtherActorScripts[i])}});
  }
  return {{"track", TrackOf(director.sceneObject(), level)},
          {"TimeLine", Num(director.TimeLine)},
          {"IsPlay", director.IsPlay},
          {"scripts", std::move(scripts)}};
}

Json ActorOf(const TempScriptControl& actor, const TestControl& level) {
  // Named through ActorName, as in a director's scripts, so the two lists can be matched by name.
  return {{"name", ActorName(hr::Ref<TempScriptControl>(actor))},
          {"track", TrackOf(actor.sceneObject(), level)},
          {"IsMoving", actor.isMoving()},
          {"position", Vec(actor.transform().position())},
          {"active", actor.sceneObject().isShown()}};
}

}  // namespace

Json CutScene(SessionView& session) {
  Json directors = Json::array();
  Json actors = Json::array();
  const TestControl& level = session.level();
  for (const hr::SceneObject* object : session.engine().Objects()) {
    // An object waiting to be destroyed can still be in the engine's list; without this check its
    // directors and actors would be reported as if they were staying.
    if (object->destroyPending()) continue;
    for (const DramaScript* director : object->GetAll<DramaScript>())
      directors.push_back(DirectorOf(*director, level));
    for (const TempScriptControl* actor : object->GetAll<TempScriptControl>())
      actors.push_back(ActorOf(*actor, level));
  }
  return {{"directors", std::move(directors)}, {"actors", std::move(actors)}};
}

}  // namespace qa::dump
