// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

namespace cli {

// What the game and its tools share on the command line, so that they read like the other
// programs on a player's system: `--help` lists each option with its argument's name and one line
// of meaning, `--version` names the program, and a usage error is one line that starts with the
// program's name, a hint at --help under it, and exit code 2.
class CommandLine final {
 public:
  static constexpr int kUsageExit = 2;

  // `name` is the program's, `summary` the line under the usage line.
  CommandLine(std::string name, std::string summary, std::string_view version);

  CLI::App& app() { return app_; }
  const std::string& name() const { return name_; }

  // Parses argv. Nothing to go on with, or the code to exit with: 0 once --help or --version
  // printed, kUsageExit once a usage error was told on stderr.
  std::optional<int> Parse(int argc, const char* const* argv);
  // Tells a usage error found after parsing (a missing option, a bad pairing); kUsageExit.
  int UsageError(std::string_view message) const;

 private:
  std::string name_;
  CLI::App app_;
};

// A whole number from `low` to `high`, checked as text, so that "-1" is refused for an unsigned
// option instead of wrapping round, and "many" is told as plainly as "-3".
CLI::Validator WholeNumber(std::uint64_t low, std::uint64_t high);
CLI::Validator WholeNumber(int low, int high);
// One of `choices`, spelt as given.
CLI::Validator OneOf(std::vector<std::string> choices);

}  // namespace cli
