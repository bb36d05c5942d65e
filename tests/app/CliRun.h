// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Cli.h"

namespace app_test {

// What hushrun answered and printed, run in this process with these arguments.
struct Ran {
  int code = 0;
  std::string err;
  std::string out;
};

// Both streams are captured at their file descriptors: what native libraries print lands there
// too.
inline Ran RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), "hushrun");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  const int code = app::RunCli(static_cast<int>(argv.size()), argv.data());
  std::string out = ::testing::internal::GetCapturedStdout();
  return {code, ::testing::internal::GetCapturedStderr(), std::move(out)};
}

}  // namespace app_test
