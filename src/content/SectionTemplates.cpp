// SPDX-License-Identifier: MIT
#include "content/SectionTemplates.h"

#include "gameplay/SectionGround.h"
#include "platform/engine/SceneObject.h"

// Keeps templates in a map keyed by object name, where Add skips an empty handle and lookups test
// the handle again, so a template destroyed later counts as unknown.
void SectionTemplates::Add(const hr::Ref<SectionGround>& piece, bool hasFinishLine) {
  if (const SectionGround* p = piece.get())
    byName_[p->sceneObject().name()] = {piece, hasFinishLine};
}

hr::Ref<SectionGround> SectionTemplates::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  if (it == byName_.end() || !it->second.piece) return {};
  return it->second.piece;
}

bool SectionTemplates::HasFinishLine(std::string_view name) const {
  const auto it = byName_.find(name);
  return it != byName_.end() && it->second.piece && it->second.hasFinishLine;
}

std::vector<std::string> SectionTemplates::Names() const {
  std::vector<std::string> names;
  names.reserve(byName_.size());
  // Handles are not tested here, so a destroyed template is still listed, and size counts it too.
  for (const auto& [name, entry] : byName_) names.push_back(name);
  return names;
}
