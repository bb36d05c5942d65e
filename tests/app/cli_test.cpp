// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/GameSession.h"
#include "platform/engine/Debug.h"
#include "platform/render/Screen.h"
#include "support/AppTestSupport.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

struct Ran {
  int code = 0;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  CliTest() { hr::Debug::SetConsoleEnabled(false); }
  ~CliTest() override { hr::Screen::Reset(); }

  // hushrun with these arguments, in this process.
  static Ran Run(std::vector<std::string> args) {
    args.insert(args.begin(), "hushrun");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    ::testing::internal::CaptureStderr();
    const int code = app::RunCli(static_cast<int>(argv.size()), argv.data());
    return {code, ::testing::internal::GetCapturedStderr()};
  }
  std::vector<std::string> Headless(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{"--headless", "--resources", FixtureResources().string(),
                                  "--data-dir", data.path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }

  TempDir data;
};

TEST_F(CliTest, HeadlessFramesRunAndExitZero) {
  const Ran ran = Run(Headless({"--frames", "10"}));
  EXPECT_EQ(ran.code, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_TRUE(std::filesystem::exists(data.path() / app::GameSession::kSaveFileName));
  EXPECT_EQ(Run(Headless({"--frames", "10", "--seed", "7"})).code, 0);
  EXPECT_EQ(Run(Headless()).code, 0);  // no frames: build the scene and exit
}

TEST_F(CliTest, BadContentIsOneLineAndExitOne) {
  ResourcesCopy resources;
  WriteFile(resources.levelTable(), R"({"Configs": [{"StartPoint": "Start"}]})");
  const Ran ran = Run({"--headless", "--frames", "1", "--resources", resources.root().string(),
                       "--data-dir", data.path().string()});
  EXPECT_EQ(ran.code, 1);
  EXPECT_EQ(ran.err, "hushrun: " + resources.levelTable().generic_string() +
                         ": Configs[0].EndPoint: missing\n");
}

TEST_F(CliTest, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> rows{
      {"--headless", "--frames", "-3"},
      {"--headless", "--frames", "many"},
      {"--headless", "--seed", "-1"},
      {"--headless", "--seed", "12x"},
      {"--headless", "--resources", (data.path() / "nowhere").string()},
      {"--headless", "--no-such-option"},
  };
  for (const auto& row : rows) {
    // On good resources, so that only the argument can be what is refused.
    std::vector<std::string> args = row;
    args.insert(args.end(),
                {"--resources", FixtureResources().string(), "--data-dir", data.path().string()});
    const Ran ran = Run(args);
    EXPECT_NE(ran.code, 0) << row.back();
    EXPECT_NE(ran.err, "") << row.back();
  }
}

TEST_F(CliTest, NoDisplaySuggestsHeadless) {
  // The dummy video driver has no OpenGL, as a server without a display has none.
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous ? previous : "";
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  const Ran ran = Run({"--frames", "1", "--resources", FixtureResources().string(), "--data-dir",
                       data.path().string()});
  if (previous)
    ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    ::unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(ran.code, 1);
  EXPECT_THAT(ran.err, HasSubstr("hushrun: "));
  EXPECT_THAT(ran.err, HasSubstr("try --headless"));
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1);
}

}  // namespace
}  // namespace app_test
