// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "cutscene/ActorScript.h"
#include "cutscene/DoThisAt.h"
#include "gameplay/CutScenePlayer.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Signal.h"

class TempScriptControl;

// The director of a scripted scene. Once `IsPlay` is set (the finish line does it), its clock
// runs and hands each actor its next order as soon as the clock has passed the order's delay:
// at most one order per actor and frame, so orders that are due together play on successive
// frames. The main actor is the player's runner, taken from the level controller on the first
// frame; the other actors are content of the piece the director sits on.
class DramaScript final : public hr::Behaviour<DramaScript, CutScenePlayer> {
 public:
  // Every order carried out by any director, after the actor took it: for traces and tests.
  static inline hr::Signal<const DramaScript&, const TempScriptControl&, const DoThisAt&>
      orderCarriedOut;

  hr::Ref<TempScriptControl> MainActor;
  ActorScript MainActorScripts;
  std::vector<hr::Ref<TempScriptControl>> OtherActor;
  std::vector<ActorScript> OtherActorScripts;  // entry i belongs to OtherActor entry i
  float TimeLine = 0.0f;                       // seconds since the scene began

  // "DramaScript on Finish": the template the director came with, for messages.
  std::string Where() const;

  void OnFirstFrame() override;  // takes the main actor from the runner; says what cannot play
  void OnFrame() override;       // the clock and the orders, while playing
  void OnDestroyed() override;   // the runner outlives the scene: its walk ends with it
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  void CarryOutNext(ActorScript& script, const hr::Ref<TempScriptControl>& actor);
  void HoldCamera();
  bool Leaving() const;

  bool cameraHeld_ = false;
};
