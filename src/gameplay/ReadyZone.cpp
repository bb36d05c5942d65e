// SPDX-License-Identifier: MIT
#include "gameplay/ReadyZone.h"

#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/ZoneContact.h"

// Hands the zone's mode to whichever runner touches the trigger, and has that runner run its own
// check on leaving. Entry sets NeedChange and AimType for either kind; the player also gets a
// perfect countdown, the rival a clock set from kRivalDifficulty.
void ReadyZone::OnZoneEnter(hr::Collider& other) {
  const ZoneContact contact = ZoneContact::Of(other);
  if (SimpleRunnerControl* runner = contact.runner) {
    runner->NeedChange = true;
    runner->AimType = type;
    runner->PerfectCountdown = SimpleRunnerControl::kPerfectWindow;
  }
  if (FakeRunner* rival = contact.rival) {
    rival->SetSillyClock(kRivalDifficulty);
    rival->NeedChange = true;
    rival->AimType = type;
  }
}

void ReadyZone::OnZoneExit(hr::Collider& other) {
  const ZoneContact contact = ZoneContact::Of(other);
  if (SimpleRunnerControl* runner = contact.runner) runner->CheckChangeToDo();
  if (FakeRunner* rival = contact.rival) rival->CheckChangeToDo();
}
