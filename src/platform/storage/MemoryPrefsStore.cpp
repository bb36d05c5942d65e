// SPDX-License-Identifier: MIT
#include "platform/storage/MemoryPrefsStore.h"

namespace hr {

namespace {

// Keeps preferences in an ordered map from key to a value that is either an int or a float. The
// typed getters look the key up through Find and hand the result to As, which gives a value only
// if the entry exists and holds exactly that type. Both setters go through Set, which replaces the
// old value and its type with it.
template <class T>
std::optional<T> As(const PrefsStore::Value* value) {
  if (value == nullptr || !std::holds_alternative<T>(*value)) return std::nullopt;
  return std::get<T>(*value);
}

}  // namespace

std::optional<std::int32_t> MemoryPrefsStore::GetInt(std::string_view key) const {
  return As<std::int32_t>(Find(key));
}

std::optional<float> MemoryPrefsStore::GetFloat(std::string_view key) const {
  return As<float>(Find(key));
}

void MemoryPrefsStore::SetInt(std::string_view key, std::int32_t value) {
  Set(key, value);
}

void MemoryPrefsStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}

bool MemoryPrefsStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

void MemoryPrefsStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}

void MemoryPrefsStore::DeleteAll() {
  entries_.clear();
}

std::vector<PrefsStore::Entry> MemoryPrefsStore::Entries() const {
  std::vector<Entry> entries;
  entries.reserve(entries_.size());
  for (const auto& [key, value] : entries_) entries.push_back({key, value});
  return entries;
}

// The pointer leads into the map: a later Set on the key changes what it shows, and deleting the
// key leaves it dangling.
const PrefsStore::Value* MemoryPrefsStore::Find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

void MemoryPrefsStore::Set(std::string_view key, Value value) {
  // The map's transparent comparison finds a string_view directly, so a key string is built only
  // for a new entry.
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second = value;
    return;
  }
  entries_.emplace(std::string(key), value);
}

}  // namespace hr
