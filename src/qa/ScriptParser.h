// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qa/ScriptCommand.h"

// Reads an automation script: JSON Lines, one command object a line. Blank lines and lines
// starting with # or // are comments. The whole script is checked before anything runs: an
// unknown command, an unknown or missing field, a bad value or a line that is not a JSON object
// is an error that names its line.
class ScriptParser final {
 public:
  static constexpr double kMaxSeconds = 24.0 * 60.0 * 60.0;  // longest wait a line may ask for

  struct Error {
    int line = 0;
    std::string message;
  };
  struct Parsed {
    std::vector<ScriptCommand> commands;
    std::optional<Error> error;
  };

  ScriptParser() = delete;

  static Parsed Parse(std::string_view text);
  // Whole frames of the fixed step that cover `seconds`, rounded up.
  static std::int64_t FramesFor(double seconds);
};
