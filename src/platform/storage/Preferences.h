// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/storage/PrefsStore.h"

namespace hr {

// The game's view of the preferences store: read with a default, written at once. Until a
// store is bound, an in-memory store serves, so a component never finds it missing.
class Preferences final {
 public:
  Preferences() = delete;

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // What the player is to be told while changes cannot reach the disk: "Progress can't be
  // saved: " and the store's reason; empty while everything is saved. A window keeps it on
  // screen until it is empty again.
  static std::string SaveNotice();
  // Raised with the new notice whenever it changes, whichever store is bound.
  static Signal<const std::string&>& SaveNoticeChanged();
  // One more try at writing what is still unsaved; true when nothing the game set is lost.
  static bool Flush();

  // Replaces the backing store and returns the previous one; binding null brings back a
  // fresh in-memory store.
  static std::shared_ptr<PrefsStore> Bind(std::shared_ptr<PrefsStore> store);
  static PrefsStore& Store();
};

}  // namespace hr
