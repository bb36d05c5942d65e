// SPDX-License-Identifier: MIT
#include "gameplay/FinalLine.h"

#include "gameplay/CutScenePlayer.h"
#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/ZoneContact.h"

void FinalLine::OnZoneEnter(hr::Collider& other) {
  const ZoneContact contact = ZoneContact::Of(other);
  // Both runners can cross in the same frame; the first one handled ends the run, and the
  // other's arrival must not pass a failed level or fail a passed one.
  SimpleRunnerControl* player = SimpleRunnerControl::Instance.get();
  if (player && !player->IsRun) return;
  if (SimpleRunnerControl* runner = contact.runner) {
    runner->StopHint();
    runner->AimType = WalkType::Idle;
    runner->ArriveFinalLine();
    // The level is passed whether or not this line carries a cut-scene.
    if (CutScenePlayer* scene = sceneObject().Get<CutScenePlayer>()) scene->IsPlay = true;
  }
  if (FakeRunner* rival = contact.rival) {
    rival->AimType = WalkType::Idle;
    if (player) player->Fail();
  }
}
