// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Checks JSON text for what the parser lets through without a word: a key given twice in one
// object (the last one would silently win) and nesting so deep that walking, copying or
// printing the document would use up the stack. Syntax errors are left to the parser that
// reads the document afterwards, which words them better.
class StrictJson final {
 public:
  struct Problem {
    std::string path;  // "zones[1].size"; empty for the document itself
    std::string message;
  };

  StrictJson() = delete;

  // `maxNesting` counts arrays and objects inside each other: `{"a": [1]}` nests 2 deep.
  static std::optional<Problem> Check(std::string_view text, int maxNesting, bool comments);

  // How deep arrays and objects nest in a parsed value (a number 0, `[]` 1, `[[1]]` 2), counted
  // without recursion, and no further than just past `stopAt`.
  template <class Json>
  static int Nesting(const Json& value, int stopAt) {
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
    while (!pending.empty() && deepest <= stopAt) {
      const auto [node, depth] = pending.back();
      pending.pop_back();
      if (!node->is_structured()) continue;
      deepest = std::max(deepest, depth + 1);
      for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return deepest;
  }
};
