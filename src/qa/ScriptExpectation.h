// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

// The check of a script's "expect" line against a value of the state dump. Operators, all of
// which must hold when several are given:
//   equals  the same JSON value (numbers compare by value: 5 equals 5.0)
//   near    a number (or an array of numbers) within "tol" of it, element by element
//   gt, lt  a number above, below
class ScriptExpectation final {
 public:
  using Json = nlohmann::ordered_json;
  // Arrays and objects inside each other that a value may hold: comparing, copying and
  // printing one go as deep as it does. The state dump nests 4 deep.
  static constexpr int kMaxNesting = 32;

  // From the fields of an "expect" line; otherwise why the line cannot be used.
  static std::variant<ScriptExpectation, std::string> Parse(const Json& command);

  // Nothing when `actual` meets every operator; otherwise the path, what was expected and what
  // was found. `actual` is nullptr when the path leads nowhere in the dump.
  std::optional<std::string> Check(const Json* actual) const;

  const std::string& path() const { return path_; }

 private:
  std::optional<std::string> CheckNear(const Json& actual) const;
  std::string Failure(const std::string& expected, const Json& actual) const;

  std::string path_;
  std::optional<Json> equals_;
  std::optional<Json> near_;
  double tol_ = 0.0;
  std::optional<Json> gt_;  // as written, so that a failure shows them the same way
  std::optional<Json> lt_;
};
