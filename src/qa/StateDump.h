// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class SessionView;

// The state of a session as one JSON document, for the script's "dump" and "expect": frame
// and time, then one section a subsystem, as registered in DumpSections:
//   level   the level controller's counters, recipe index, run coins, track and buttons
//   runner  the player's runner; rival  the rival (enum values by name, vectors as arrays,
//           the animator's state and booleans)
//   camera  the main camera's position and whether it is gliding
//   prefs   every key of the preferences store with its value
//   ui      every object with a UiRect, by name: active in hierarchy, and where the
//           object has them its text, sprite path, fill, interactable, slider value, scale
// Floats are rounded to kDecimals so that a dump reads like what it means ("0.2", not
// "0.20000000298"), and an "equals" in a script can be written the same way.
class StateDump final {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr int kDecimals = 5;

  StateDump() = delete;

  static Json Capture(SessionView& session);
  // One line, in the form of the trace's lines.
  static std::string ToLine(const Json& dump);
  // The value at a dotted path ("runner.NowType", "runner.position.0"), or nullptr.
  static const Json* At(const Json& dump, std::string_view path);
};
