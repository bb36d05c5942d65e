// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Signal.h"

namespace hr {

// A persistent key-value store of 32-bit ints and floats. Ints and floats are kept apart by
// type: reading an int from a key that holds a float gives no value, and vice versa.
class PrefsStore {
 public:
  using Value = std::variant<std::int32_t, float>;
  struct Entry {
    std::string key;
    Value value;
  };

  PrefsStore() = default;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  virtual ~PrefsStore() = default;

  virtual std::optional<std::int32_t> GetInt(std::string_view key) const = 0;
  virtual std::optional<float> GetFloat(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Every entry, sorted by key, for dumps and tools.
  virtual std::vector<Entry> Entries() const = 0;

  // Tries once more to write what is not on disk yet; true when nothing the game set is lost.
  virtual bool Flush() { return true; }
  // Why changes cannot reach the disk at the moment ("the disk is full (/path/save.db)"),
  // empty while they can. A store in memory only has nothing to reach.
  const std::string& saveProblem() const { return saveProblem_; }
  // Raised with the new problem whenever it changes, empty once a write succeeds again.
  Signal<const std::string&>& saveProblemChanged() { return saveProblemChanged_; }

 protected:
  void ReportSaveProblem(std::string problem) {
    if (problem == saveProblem_) return;
    saveProblem_ = std::move(problem);
    saveProblemChanged_.Emit(saveProblem_);
  }

 private:
  std::string saveProblem_;
  Signal<const std::string&> saveProblemChanged_;
};

}  // namespace hr
