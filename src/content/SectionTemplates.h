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
  // `hasFinishLine`: the template holds a FinalLine zone, which the level table asks of a finish
  // (told here, so that the table can be checked against templates built without their zones).
  void Add(const hr::Ref<SectionGround>& piece, bool hasFinishLine);

  // An empty handle for an unknown name (or a template that has been destroyed since).
  hr::Ref<SectionGround> Find(std::string_view name) const;
  bool HasFinishLine(std::string_view name) const;
  bool Contains(std::string_view name) const { return static_cast<bool>(Find(name)); }
  // Sorted by name.
  std::vector<std::string> Names() const;
  std::size_t size() const { return byName_.size(); }
  bool empty() const { return byName_.empty(); }

 private:
  struct Entry {
    hr::Ref<SectionGround> piece;
    bool hasFinishLine = false;
  };
  std::map<std::string, Entry, std::less<>> byName_;
};
