// SPDX-License-Identifier: MIT
#include "platform/storage/Preferences.h"

#include <utility>

#include "platform/storage/MemoryPrefsStore.h"

namespace hr {

namespace {

// A static front for one replaceable preferences store, which also words the store's save problems
// as notices for the player. Reads and writes go to the bound store, in-memory until Bind is
// called. Bind moves the problem subscription along with the store, so that SaveNotice and
// SaveNoticeChanged speak for the same one.
constexpr std::string_view kSaveNoticePrefix = "Progress can't be saved: ";

std::shared_ptr<PrefsStore>& Bound() {
  static std::shared_ptr<PrefsStore> store = std::make_shared<MemoryPrefsStore>();
  return store;
}

std::string NoticeFor(const std::string& problem) {
  // No problem gives an empty notice, without the prefix; "disk full" gives "Progress can't be
  // saved: disk full".
  return problem.empty() ? std::string() : std::string(kSaveNoticePrefix) + problem;
}

// The bound store's problems, passed on as notices; follows the store when another is bound.
Connection& Forwarding() {
  static Connection connection;
  return connection;
}

}  // namespace

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store().GetInt(key).value_or(defaultValue);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key).value_or(defaultValue);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
  Store().SetInt(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
}

bool Preferences::HasKey(std::string_view key) {
  return Store().HasKey(key);
}

void Preferences::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}

void Preferences::DeleteAll() {
  Store().DeleteAll();
}

std::string Preferences::SaveNotice() {
  return NoticeFor(Store().saveProblem());
}

Signal<const std::string&>& Preferences::SaveNoticeChanged() {
  static Signal<const std::string&> changed;
  return changed;
}

bool Preferences::Flush() {
  return Store().Flush();
}

std::shared_ptr<PrefsStore> Preferences::Bind(std::shared_ptr<PrefsStore> store) {
  // Unbinding must not leave the game without a store: a fresh in-memory one takes over.
  if (!store) store = std::make_shared<MemoryPrefsStore>();
  // Read before the exchange, while Store still answers with the old store.
  const std::string before = SaveNotice();
  // Connects before the exchange below, which moves `store` away and leaves it null.
  Forwarding() = store->saveProblemChanged().Connect(
      [](const std::string& problem) { SaveNoticeChanged().Emit(NoticeFor(problem)); });
  auto previous = std::exchange(Bound(), std::move(store));
  // Swapping stores can change the notice without either store signalling, so the two are compared
  // here.
  if (const std::string after = SaveNotice(); after != before) SaveNoticeChanged().Emit(after);
  return previous;
}

PrefsStore& Preferences::Store() {
  return *Bound();
}

}  // namespace hr
