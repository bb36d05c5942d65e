// SPDX-License-Identifier: MIT
#include "qa/ScriptExpectation.h"

#include <cmath>

#include <fmt/format.h>

#include "content/StrictJson.h"

namespace {

using Json = ScriptExpectation::Json;

// Turns the fields of an "expect" line into a check and later applies it to one dumped value.
// Parse refuses an unusable line with a message and otherwise fills only the operators given, so
// an empty optional means the operator was not asked for. Check then goes through equals, near, gt
// and lt in that order and returns the first failure, worded by Failure from the path, the
// expectation and the value found.
std::string Show(const Json& value) {
  // Bytes that are not valid UTF-8 are replaced instead of making dump throw, so a failure can
  // still be printed.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Refusing an empty array keeps "near": [] from becoming a check with nothing to compare.
bool IsNumberArray(const Json& value) {
  if (!value.is_array() || value.empty()) return false;
  for (const Json& element : value)
    if (!element.is_number()) return false;
  return true;
}

// The bound is inclusive: 1.5 is near 1.25 with a tol of 0.25. A NaN compares false and so is not
// near anything.
bool Near(double actual, double expected, double tol) {
  return std::fabs(actual - expected) <= tol;
}

}  // namespace

std::variant<ScriptExpectation, std::string> ScriptExpectation::Parse(const Json& command) {
  ScriptExpectation expectation;
  const auto path = command.find("path");
  if (path == command.end() || !path->is_string() || path->get<std::string>().empty())
    return std::string("expect needs a \"path\" (a string such as \"runner.NowType\")");
  expectation.path_ = path->get<std::string>();

  if (const auto equals = command.find("equals"); equals != command.end()) {
    if (StrictJson::Nesting(*equals, kMaxNesting) > kMaxNesting)
      return fmt::format("\"equals\" is nested deeper than {} levels of arrays and objects",
                         kMaxNesting);
    expectation.equals_ = *equals;
  }
  const auto tol = command.find("tol");
  if (const auto near = command.find("near"); near != command.end()) {
    if (!near->is_number() && !IsNumberArray(*near))
      return std::string("\"near\" must be a number or an array of numbers");
    if (tol == command.end() || !tol->is_number() || tol->get<double>() < 0.0)
      return std::string("\"near\" needs a \"tol\", a number of at least 0");
    expectation.near_ = *near;
    expectation.tol_ = tol->get<double>();
  } else if (tol != command.end()) {
    return std::string("\"tol\" belongs to a \"near\"");
  }
  for (const char* bound : {"gt", "lt"}) {
    const auto value = command.find(bound);
    if (value == command.end()) continue;
    if (!value->is_number()) return fmt::format("\"{}\" must be a number", bound);
    (bound[0] == 'g' ? expectation.gt_ : expectation.lt_) = *value;
  }
  // Without this, a line with only a path would pass for whatever value the path leads to.
  if (!expectation.equals_ && !expectation.near_ && !expectation.gt_ && !expectation.lt_)
    return std::string("expect needs \"equals\", \"near\" (with \"tol\"), \"gt\" or \"lt\"");
  return expectation;
}

std::optional<std::string> ScriptExpectation::Check(const Json* actual) const {
  if (!actual) return fmt::format("expect {}: the dump has no {}", path_, path_);
  if (equals_ && *actual != *equals_) return Failure("equals " + Show(*equals_), *actual);
  if (near_)
    if (auto failure = CheckNear(*actual)) return failure;
  for (const auto& [name, bound] : {std::pair{"gt", gt_}, std::pair{"lt", lt_}}) {
    if (!bound) continue;
    const std::string expected = fmt::format("{} {}", name, Show(*bound));
    if (!actual->is_number()) return Failure(expected, *actual);
    const double value = actual->get<double>();
    const double limit = bound->get<double>();
    // Negating the wanted comparison makes a NaN fail too. The limit itself does not count: 5 is
    // not gt 5.
    if (name[0] == 'g' ? !(value > limit) : !(value < limit)) return Failure(expected, *actual);
  }
  return std::nullopt;
}

std::optional<std::string> ScriptExpectation::CheckNear(const Json& actual) const {
  const std::string expected = fmt::format("near {} (tol {})", Show(*near_), Show(tol_));
  if (near_->is_number()) {
    if (!actual.is_number() || !Near(actual.get<double>(), near_->get<double>(), tol_))
      return Failure(expected, actual);
    return std::nullopt;
  }
  // Sizes must agree before the loop indexes both arrays: [1, 2] fails against [1, 2, 3] even
  // though the shared elements match.
  if (!IsNumberArray(actual) || actual.size() != near_->size()) return Failure(expected, actual);
  for (std::size_t i = 0; i < actual.size(); ++i)
    if (!Near(actual[i].get<double>(), (*near_)[i].get<double>(), tol_))
      return Failure(expected, actual);
  return std::nullopt;
}

std::string ScriptExpectation::Failure(const std::string& expected, const Json& actual) const {
  return fmt::format("expect {} {}, but it is {}", path_, expected, Show(actual));
}
