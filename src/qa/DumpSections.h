// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

#include "qa/StateDump.h"

class GameSession;

// The sections of the state dump: one a subsystem, each written by a function of its own file
// in qa/dump/. A new subsystem adds its file and one line to the list in DumpSections.cpp.
struct DumpSection {
  std::string_view key;
  StateDump::Json (*write)(GameSession& session);
};

// In the dump's order.
std::span<const DumpSection> DumpSections();

namespace qa::dump {
StateDump::Json Level(GameSession& session);
StateDump::Json Runner(GameSession& session);
StateDump::Json Rival(GameSession& session);
StateDump::Json Camera(GameSession& session);
StateDump::Json Prefs(GameSession& session);
StateDump::Json Ui(GameSession& session);
}  // namespace qa::dump
