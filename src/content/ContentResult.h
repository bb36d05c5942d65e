// SPDX-License-Identifier: MIT
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

// The outcome of loading content: a value, or a message for the content author that names the
// file and the entry ("resources/Levels/LevelsConfig.json: Configs[3].Length: ..."). Content is
// input at a boundary, so a bad file is reported and returned from, never thrown past here.
template <class T>
class ContentResult final {
 public:
  static ContentResult Ok(T value) { return ContentResult(std::move(value), {}); }
  static ContentResult Fail(std::string error) {
    assert(!error.empty() && "a failure needs a message");
    return ContentResult(std::nullopt, std::move(error));
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

  T& value() {
    assert(ok() && "reading the value of a failed load");
    return *value_;
  }
  const T& value() const {
    assert(ok() && "reading the value of a failed load");
    return *value_;
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  ContentResult(std::optional<T> value, std::string error)
      : value_(std::move(value)), error_(std::move(error)) {}

  std::optional<T> value_;
  std::string error_;
};
