// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "platform/engine/Component.h"

class ReadyZoneStrip;

// The strips of one track that wait for their runner, nearest first. A strip far ahead only
// waits, frame after frame, so it sleeps here out of the per-frame walk; each frame this queue
// looks at the nearest one alone and wakes it once its runner comes near. On the track's root,
// made before the pieces, it runs before their strips in a frame, so that a strip woken now is
// called this same frame: a long track costs what a short one costs.
class ReadyZoneStripQueue final : public hr::Behaviour<ReadyZoneStripQueue> {
 public:
  // Takes a strip that has started into the queue and stops its per-frame calls.
  void Hold(ReadyZoneStrip& strip);
  std::size_t waiting() const { return waiting_.size(); }

  void OnFrame() override;  // wakes the strips whose runner came near
  void VisitRefs(const hr::RefVisitor& visit) override;

 private:
  std::vector<hr::Ref<ReadyZoneStrip>> waiting_;  // farthest first, the nearest last
  bool sorted_ = true;
};
