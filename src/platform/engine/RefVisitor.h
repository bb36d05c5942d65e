// SPDX-License-Identifier: MIT
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"

namespace hr {

// Walks the references a component keeps, so that copying a tree can point the references
// that lead inside the tree at the copies. References that lead outside stay as they are.
class RefVisitor final {
 public:
  explicit RefVisitor(const std::unordered_map<ObjectId, ObjectId>& remap) : remap_(remap) {}

  template <class T>
  void operator()(Ref<T>& ref) const {
    auto it = remap_.find(ref.id());
    if (it != remap_.end()) ref = Ref<T>::FromId(it->second);
  }
  template <class T>
  void operator()(std::vector<Ref<T>>& refs) const {
    for (auto& ref : refs) (*this)(ref);
  }

 private:
  const std::unordered_map<ObjectId, ObjectId>& remap_;
};

}  // namespace hr
