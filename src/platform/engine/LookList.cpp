// SPDX-License-Identifier: MIT
#include "platform/engine/LookList.h"

#include <algorithm>

#include "platform/engine/Component.h"

namespace hr {

// Holds weak handles to components and has the live ones refresh on request, shedding handles
// whose target is gone.
void LookList::Add(Component& component) {
  if (looks_.size() >= compactAt_) {
    std::erase_if(looks_, [](const Ref<Component>& look) { return !look; });
    // With 100 survivors the next sweep waits for 200 entries.
    compactAt_ = std::max<std::size_t>(64, 2 * looks_.size());
  }
  looks_.emplace_back(component);
}

void LookList::Settle() {
  if (settling_) return;
  settling_ = true;
  const std::size_t count = looks_.size();
  bool gone = false;
  for (std::size_t i = 0; i < count; ++i) {
    Component* look = looks_[i].get();
    if (!look) {
      gone = true;
      continue;
    }
    // Skipped while awaiting destruction, yet still listed until its handle empties.
    if (!look->destroyPending()) look->OnSettleLook();
  }
  if (gone) std::erase_if(looks_, [](const Ref<Component>& look) { return !look; });
  settling_ = false;
}

}  // namespace hr
