// SPDX-License-Identifier: MIT
#include "platform/engine/Routine.h"

#include "platform/engine/Time.h"

namespace hr {

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::Frame;
  // A wait begun in frame 7 wakes in frame 8 at the earliest.
  p.wakeFrame = Time::frameCount() + 1;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = Routine::Wait::Seconds;
  // Counts from the last due time, not from now: due at 2.0 but resumed at 2.1, a 0.5 wait wakes
  // at 2.5.
  p.wakeTime = p.virtualTime + seconds;
}

}  // namespace hr
