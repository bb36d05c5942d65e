// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "cli/CommandLine.h"

// What every tool program does around its work: its command line read as the game reads its
// own (--help and --version end with 0, a usage mistake with 2, see cli::CommandLine), and
// every other problem said on one line of stderr that starts with the program's name.
class ToolCommand final {
 public:
  static constexpr int kFailed = 1;

  ToolCommand(std::string name, std::string description)
      : line_(std::move(name), std::move(description), HR_GAME_VERSION) {}

  CLI::App& options() { return line_.app(); }

  // Empty: go on; else the exit code to end with.
  std::optional<int> Parse(int argc, char** argv) { return line_.Parse(argc, argv); }
  // A usage mistake found after parsing (a missing option): told as the parser tells its own.
  int UsageError(std::string_view message) const { return line_.UsageError(message); }

  void Complain(const std::string& message) const {
    fmt::print(stderr, "{}: {}\n", line_.name(), message);
  }
  int Fail(const std::string& message) const {
    Complain(message);
    return kFailed;
  }
  // What the tool did, on stdout.
  void Tell(const std::string& message) const { fmt::print("{}: {}\n", line_.name(), message); }

 private:
  cli::CommandLine line_;
};
