// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

#include "qa/StateDump.h"

namespace app {
class GameSession;
}  // namespace app

// The sections of the state dump: one a subsystem, each written by a function of its own file
// in qa/dump/. A new subsystem adds its file and one line to the list in DumpSections.cpp.
struct DumpSection {
  std::string_view key;
  StateDump::Json (*write)(app::GameSession& session);
};

// In the dump's order.
std::span<const DumpSection> DumpSections();

namespace qa::dump {
StateDump::Json Level(app::GameSession& session);
StateDump::Json Runner(app::GameSession& session);
StateDump::Json Rival(app::GameSession& session);
StateDump::Json Camera(app::GameSession& session);
StateDump::Json Prefs(app::GameSession& session);
StateDump::Json Ui(app::GameSession& session);
StateDump::Json Result(app::GameSession& session);
StateDump::Json Chest(app::GameSession& session);
StateDump::Json Widgets(app::GameSession& session);
StateDump::Json Ads(app::GameSession& session);
StateDump::Json Haptics(app::GameSession& session);
StateDump::Json Notch(app::GameSession& session);
StateDump::Json Audio(app::GameSession& session);
StateDump::Json CutScene(app::GameSession& session);
StateDump::Json Home(app::GameSession& session);
StateDump::Json Settings(app::GameSession& session);
StateDump::Json Readability(app::GameSession& session);
}  // namespace qa::dump
