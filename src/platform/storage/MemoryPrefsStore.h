// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/storage/PrefsStore.h"

namespace hr {

// Preferences that live as long as the process: the store for tests and headless runs, and
// the read mirror of the SQLite store.
class MemoryPrefsStore final : public PrefsStore {
 public:
  MemoryPrefsStore() = default;

  std::optional<std::int32_t> GetInt(std::string_view key) const override;
  std::optional<float> GetFloat(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<Entry> Entries() const override;

  // The stored value whatever its type, or null when the key is missing.
  const Value* Find(std::string_view key) const;
  void Set(std::string_view key, Value value);

 private:
  std::map<std::string, Value, std::less<>> entries_;
};

}  // namespace hr
