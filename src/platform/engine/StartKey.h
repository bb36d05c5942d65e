// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace hr {

// Where a woken component stands in the engine's start queue: a path of queue positions,
// compared in order, a component queued by another's OnFirstFrame standing right after it. Most
// paths are one position long and need no allocation.
struct StartKey {
  std::uint64_t first = 0;
  std::vector<std::uint64_t> rest;

  StartKey Then(std::uint64_t position) const {
    StartKey next = *this;
    next.rest.push_back(position);
    return next;
  }
  friend bool operator<(const StartKey& a, const StartKey& b) {
    if (a.first != b.first) return a.first < b.first;
    return std::lexicographical_compare(a.rest.begin(), a.rest.end(), b.rest.begin(), b.rest.end());
  }
};

}  // namespace hr
