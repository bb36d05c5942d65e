// SPDX-License-Identifier: MIT
// A player's game keeps stderr for what stops it or loses progress; --verbose tells all.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "CliRun.h"
#include "platform/engine/Engine.h"
#include "platform/render/DesktopWindow.h"
#include "support/AppTestSupport.h"
#include "support/PinGlDriver.h"
#include "support/TempDir.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

// Sets an environment variable (or unsets it: nullopt) for the test's lifetime.
class ScopedEnv final {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ConsoleTest, AGameInAWindowPrintsNothingOnStderrUnlessVerbose) {
  const ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
  // The machine's own sound device: one without a sound card chatters as it opens.
  const ScopedEnv audio("SDL_AUDIODRIVER", std::nullopt);
  {
    hr::Engine engine;
    hr::DesktopWindow& window = engine.Install<hr::DesktopWindow>();
    if (const std::string error = window.Open(); !error.empty())
      GTEST_SKIP() << "no headless GL here: " << error;
    hr::test::PinGlDriver();
  }
  hr::test::TempDir dir;
  const std::vector<std::string> args{"--frames",    "60",
                                      "--data-dir",  dir.path().string(),
                                      "--resources", FixtureResources().string()};
  const Ran quiet = RunGame(args);
  EXPECT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");

  std::vector<std::string> verbose = args;
  verbose.push_back("--verbose");
  const Ran told = RunGame(verbose);
  EXPECT_EQ(told.code, 0) << told.err;
  EXPECT_THAT(told.err, HasSubstr("hushrun: log: ")) << "the lines the game keeps quiet too";

  // What stops the game still says why.
  const Ran broken = RunGame({"--frames", "1", "--resources", dir.path().string()});
  EXPECT_NE(broken.code, 0);
  EXPECT_THAT(broken.err, HasSubstr("hushrun: "));
}

}  // namespace
}  // namespace app_test
