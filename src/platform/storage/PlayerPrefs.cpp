// SPDX-License-Identifier: MIT
#include "platform/storage/PlayerPrefs.h"

#include <utility>

#include "platform/storage/MemoryPrefsStore.h"

namespace hr {

namespace {

// A static front for one replaceable preferences store shared by the whole process. Calls go
// through Store to whichever store is bound at that moment; the first use creates an in-memory
// one, so reads and writes work before Bind is called.
std::shared_ptr<PrefsStore>& Bound() {
  static std::shared_ptr<PrefsStore> store = std::make_shared<MemoryPrefsStore>();
  return store;
}

}  // namespace

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  // The default is only returned, not stored: HasKey stays false after a read.
  return Store().GetInt(key).value_or(defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key).value_or(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
  Store().SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return Store().HasKey(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
  Store().DeleteAll();
}

std::shared_ptr<PrefsStore> PlayerPrefs::Bind(std::shared_ptr<PrefsStore> store) {
  // Unbinding must not leave the game without a store: a fresh in-memory one takes over.
  if (!store) store = std::make_shared<MemoryPrefsStore>();
  // Handing back the previous store lets the caller bind it again later.
  return std::exchange(Bound(), std::move(store));
}

PrefsStore& PlayerPrefs::Store() {
  return *Bound();
}

}  // namespace hr
