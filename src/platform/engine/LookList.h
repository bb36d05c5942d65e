// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Ref.h"

namespace hr {

class Component;

// What only a watcher needs (a figure's pose, a coin's spin) is worked out when someone looks,
// not every frame: such a component keeps what its look follows from, joins this list once,
// and brings what shows up to date in its OnSettleLook. Whoever is about to read what shows
// (the renderer before it draws, the state dump, a screenshot) settles the list first.
// Headless, nobody looks, and these looks cost nothing frame after frame.
class LookList final {
 public:
  void Add(Component& component);
  // Every live look, in the order they joined; a look added meanwhile waits for the next one.
  void Settle();
  std::size_t size() const { return looks_.size(); }

 private:
  std::vector<Ref<Component>> looks_;
  std::size_t compactAt_ = 64;  // a list nobody settles still sheds its gone looks
  bool settling_ = false;
};

}  // namespace hr
