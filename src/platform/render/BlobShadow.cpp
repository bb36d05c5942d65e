// SPDX-License-Identifier: MIT
#include "platform/render/BlobShadow.h"

#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace hr {
namespace {

// Keeps one shared list of handles to attached shadows, from which Live picks those to draw.
// OnAttach appends, so the list stays in attach order, and OnDetach removes. Both also sweep out
// handles that read empty, which Live skips meanwhile.
std::vector<Ref<BlobShadow>>& Registry() {
  static auto* shadows = new std::vector<Ref<BlobShadow>>();  // outlives engines at exit
  return *shadows;
}

}  // namespace

std::vector<const BlobShadow*> BlobShadow::Live() {
  std::vector<const BlobShadow*> live;
  for (const auto& ref : Registry())
    if (const BlobShadow* s = ref.get(); s && !s->destroyPending() && s->isEnabledAndShown())
      live.push_back(s);
  return live;
}

void BlobShadow::OnAttach() {
  auto& registry = Registry();
  std::erase_if(registry, [](const Ref<BlobShadow>& r) { return !r; });
  registry.emplace_back(this);
}

void BlobShadow::OnDetach() {
  std::erase_if(Registry(), [&](const Ref<BlobShadow>& r) { return !r || r.get() == this; });
}

}  // namespace hr
