// SPDX-License-Identifier: MIT
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/render/MeshRenderer.h"

namespace hr {

DrawList& DrawList::Scene() {
  static auto* list = new DrawList();  // outlives engines torn down at exit
  return *list;
}

void DrawList::Add(MeshRenderer& renderer) {
  const std::uint64_t order = renderer.creationOrder();
  // A tree shown late wakes after younger ones; the list sorts itself before the next draw.
  if (!entries_.empty() && entries_.back().order > order) outOfOrder_ = true;
  renderer.drawSlot_ = entries_.size();
  entries_.push_back({Ref<MeshRenderer>(renderer), order, {}, 1.0f});
  ++live_;
}

void DrawList::Remove(const MeshRenderer& renderer) {
  const std::size_t slot = renderer.drawSlot_;
  if (slot >= entries_.size() || entries_[slot].renderer.id() != renderer.id()) return;
  entries_[slot].renderer.Reset();
  --live_;
  if (HoleHeavy()) Squeeze();
}

std::vector<DrawList::Entry>& DrawList::entries() {
  if (outOfOrder_) Squeeze();
  return entries_;
}

// Holes are squeezed out once they outnumber the renderers, so that a torn down track costs
// its own size, once.
bool DrawList::HoleHeavy() const {
  return entries_.size() > 2 * live_ + kSpareHoles;
}

void DrawList::Squeeze() {
  std::erase_if(entries_, [](const Entry& e) { return !e.renderer; });
  if (outOfOrder_)
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.order < b.order; });
  outOfOrder_ = false;
  for (std::size_t slot = 0; slot < entries_.size(); ++slot)
    entries_[slot].renderer->drawSlot_ = slot;
}

}  // namespace hr
