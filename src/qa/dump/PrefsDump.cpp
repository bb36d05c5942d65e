// SPDX-License-Identifier: MIT
// The dump's "prefs" section.
#include "qa/DumpSections.h"

#include <cstdint>
#include <string>
#include <variant>

#include "common/UserDataPrefs.h"
#include "platform/storage/Preferences.h"
#include "qa/DumpValues.h"

namespace qa::dump {
namespace {

Json PrefsOf() {
  Json prefs = Json::object();
  for (const auto& entry : hr::Preferences::Store().Entries()) {
    if (const auto* i = std::get_if<std::int32_t>(&entry.value))
      prefs[entry.key] = *i;
    else
      prefs[entry.key] = Num(std::get<float>(entry.value));
  }
  // The player data store's keys read as the game reads them, so that a fresh save shows its
  // defaults too; stored values above stand as stored.
  using Tandel::Client::Game::Common::UserDataPrefs;
  for (const auto& [key, value] : UserDataPrefs::ReadAll())
    if (!prefs.contains(key)) prefs[std::string(key)] = value;
  return prefs;
}

}  // namespace

Json Prefs(SessionView&) {
  return PrefsOf();
}

}  // namespace qa::dump
