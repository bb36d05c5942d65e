// SPDX-License-Identifier: MIT
#include "content/StrictJson.h"

#include <fmt/format.h>

#include <set>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Follows the parser's events with the keys seen in each open object and the position in
// each open array, so that a problem can be named by its path.
class Checker final : public nlohmann::json_sax<Json> {
 public:
  explicit Checker(int maxNesting) : maxNesting_(maxNesting) {}

  const std::optional<StrictJson::Problem>& problem() const { return problem_; }

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& name) override {
    Level& object = open_.back();
    object.key = name;
    if (object.keys.insert(name).second) return true;
    return Fail("duplicate key");
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  struct Level {
    bool object = false;
    std::set<std::string, std::less<>> keys;
    std::string key;        // the member being read, in an object
    std::size_t count = 0;  // elements begun so far, in an array
  };

  // A value begins: in an array it is the next element.
  bool Value() {
    if (!open_.empty() && !open_.back().object) ++open_.back().count;
    return true;
  }
  bool Open(bool object) {
    Value();
    if (static_cast<int>(open_.size()) >= maxNesting_)
      return Fail(fmt::format("nested deeper than {} levels of arrays and objects", maxNesting_));
    open_.push_back({object, {}, {}, 0});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }
  bool Fail(std::string message) {
    problem_ = StrictJson::Problem{Path(), std::move(message)};
    return false;
  }
  std::string Path() const {
    std::string path;
    for (const Level& level : open_) {
      if (!level.object)
        path += fmt::format("[{}]", level.count == 0 ? 0 : level.count - 1);
      else if (!level.key.empty())
        path += path.empty() ? level.key : "." + level.key;
    }
    return path;
  }

  int maxNesting_;
  std::vector<Level> open_;
  std::optional<StrictJson::Problem> problem_;
};

}  // namespace

std::optional<StrictJson::Problem> StrictJson::Check(std::string_view text, int maxNesting,
                                                     bool comments) {
  Checker checker(maxNesting);
  Json::sax_parse(text, &checker, Json::input_format_t::json, /*strict=*/true, comments);
  return checker.problem();
}
