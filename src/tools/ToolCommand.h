// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

// What every tool program does around its work: its command line read the same way (--help
// prints and ends with 0; a usage mistake is a failure like any other: one line, exit code 1),
// and every problem said on one line of stderr that starts with the program's name.
class ToolCommand final {
 public:
  static constexpr int kFailed = 1;

  ToolCommand(std::string name, std::string description)
      : name_(std::move(name)), app_(std::move(description), name_) {}

  CLI::App& options() { return app_; }

  // Empty: go on; else the exit code to end with.
  std::optional<int> Parse(int argc, char** argv) {
    try {
      app_.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
      if (e.get_exit_code() == 0) return app_.exit(e);  // --help
      return Fail(fmt::format("{} (see --help)", e.what()));
    }
    return std::nullopt;
  }

  void Complain(const std::string& message) const {
    fmt::print(stderr, "{}: {}\n", name_, message);
  }
  int Fail(const std::string& message) const {
    Complain(message);
    return kFailed;
  }
  // What the tool did, on stdout.
  void Tell(const std::string& message) const { fmt::print("{}: {}\n", name_, message); }

 private:
  std::string name_;
  CLI::App app_;
};
