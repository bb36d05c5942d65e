// SPDX-License-Identifier: MIT
#include "gameplay/ReadyZoneStripQueue.h"

#include <algorithm>

#include "gameplay/ReadyZoneStrip.h"

void ReadyZoneStripQueue::Hold(ReadyZoneStrip& strip) {
  strip.setFrameCalls(false);
  waiting_.emplace_back(strip);
  sorted_ = false;
}

void ReadyZoneStripQueue::OnFrame() {
  if (!sorted_) {
    std::erase_if(waiting_, [](const hr::Ref<ReadyZoneStrip>& strip) { return !strip; });
    std::stable_sort(waiting_.begin(), waiting_.end(),
                     [](const auto& a, const auto& b) { return a->spanStart() > b->spanStart(); });
    sorted_ = true;
  }
  // Every other strip starts farther along the track than the nearest: none of them is near.
  while (!waiting_.empty()) {
    ReadyZoneStrip* nearest = waiting_.back().get();
    if (nearest && !nearest->RunnerNear()) return;
    if (nearest) nearest->setFrameCalls(true);
    waiting_.pop_back();
  }
}

void ReadyZoneStripQueue::VisitRefs(const hr::RefVisitor& visit) {
  for (auto& strip : waiting_) visit(strip);
}
