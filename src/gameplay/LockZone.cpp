// SPDX-License-Identifier: MIT
#include "gameplay/LockZone.h"

#include "gameplay/FakeRunner.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/ZoneContact.h"

// Passes a runner's entry into and exit from the zone on to that runner, be it the player or the
// rival. Only entry hands over the zone's mode.
void LockZone::OnZoneEnter(hr::Collider& other) {
  const ZoneContact contact = ZoneContact::Of(other);
  if (SimpleRunnerControl* runner = contact.runner) runner->EnterLockedZone(type);
  if (FakeRunner* rival = contact.rival) rival->EnterLockedZone(type);
}

void LockZone::OnZoneExit(hr::Collider& other) {
  const ZoneContact contact = ZoneContact::Of(other);
  if (SimpleRunnerControl* runner = contact.runner) runner->ExitLockedZone();
  if (FakeRunner* rival = contact.rival) {
    // Each exit draws a fresh delay, which the rival waits out before its next switch of its own.
    rival->SetSillyClock(kRivalDifficulty);
    rival->ExitLockedZone();
  }
}
