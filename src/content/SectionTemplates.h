// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/SectionGround.h"
#include "platform/engine/Ref.h"

// The loaded section templates (objects in the engine's asset library), by template name.
class SectionTemplates final {
 public:
  // Keyed by the template object's name; a second template of the same name replaces the first.
  void Add(const hr::Ref<SectionGround>& piece);

  // An empty handle for an unknown name (or a template that has been destroyed since).
  hr::Ref<SectionGround> Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return static_cast<bool>(Find(name)); }
  // Sorted by name.
  std::vector<std::string> Names() const;
  std::size_t size() const { return byName_.size(); }
  bool empty() const { return byName_.empty(); }

 private:
  std::map<std::string, hr::Ref<SectionGround>, std::less<>> byName_;
};
