// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

#include "qa/StateDump.h"

class SessionView;

// The sections of the state dump: one a subsystem, each written by a function of its own file
// in qa/dump/. A new subsystem adds its file and one line to the list in DumpSections.cpp.
struct DumpSection {
  std::string_view key;
  StateDump::Json (*write)(SessionView& session);
};

// In the dump's order.
std::span<const DumpSection> DumpSections();

namespace qa::dump {
StateDump::Json Level(SessionView& session);
StateDump::Json Runner(SessionView& session);
StateDump::Json Rival(SessionView& session);
StateDump::Json Camera(SessionView& session);
StateDump::Json Prefs(SessionView& session);
StateDump::Json Ui(SessionView& session);
StateDump::Json Result(SessionView& session);
StateDump::Json Chest(SessionView& session);
StateDump::Json Widgets(SessionView& session);
StateDump::Json Ads(SessionView& session);
StateDump::Json Haptics(SessionView& session);
StateDump::Json Notch(SessionView& session);
StateDump::Json Audio(SessionView& session);
StateDump::Json CutScene(SessionView& session);
StateDump::Json Home(SessionView& session);
StateDump::Json Settings(SessionView& session);
StateDump::Json Readability(SessionView& session);
}  // namespace qa::dump
