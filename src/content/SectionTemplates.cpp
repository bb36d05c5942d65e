// SPDX-License-Identifier: MIT
#include "content/SectionTemplates.h"

#include "gameplay/SectionGround.h"
#include "platform/engine/SceneObject.h"

void SectionTemplates::Add(const hr::Ref<SectionGround>& piece) {
  if (const SectionGround* p = piece.get()) byName_[p->sceneObject().name()] = piece;
}

hr::Ref<SectionGround> SectionTemplates::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  if (it == byName_.end() || !it->second) return {};
  return it->second;
}

std::vector<std::string> SectionTemplates::Names() const {
  std::vector<std::string> names;
  names.reserve(byName_.size());
  for (const auto& [name, piece] : byName_) names.push_back(name);
  return names;
}
