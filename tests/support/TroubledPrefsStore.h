// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/PrefsStore.h"

namespace hr::test {

// A store in memory whose trouble with the disk the test decides.
class TroubledPrefsStore final : public PrefsStore {
 public:
  using PrefsStore::ReportSaveProblem;

  // Reads and writes pass straight through to the in-memory store, so none of them fails by
  // itself. Trouble arises only when a test calls ReportSaveProblem, which the using declaration
  // makes public here.
  std::optional<std::int32_t> GetInt(std::string_view key) const override {
    return memory_.GetInt(key);
  }
  std::optional<float> GetFloat(std::string_view key) const override {
    return memory_.GetFloat(key);
  }
  void SetInt(std::string_view key, std::int32_t value) override { memory_.SetInt(key, value); }
  void SetFloat(std::string_view key, float value) override { memory_.SetFloat(key, value); }
  bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }
  void DeleteKey(std::string_view key) override { memory_.DeleteKey(key); }
  void DeleteAll() override { memory_.DeleteAll(); }
  std::vector<Entry> Entries() const override { return memory_.Entries(); }

 private:
  // Held by value, so the entries last exactly as long as this store and a new one starts without
  // them.
  MemoryPrefsStore memory_;
};

}  // namespace hr::test
