// SPDX-License-Identifier: MIT
// The developer's tools on the command line: --dev, QA runs, --render-skin-icons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "app/Cli.h"
#include "platform/ui/Gui.h"

namespace app_test {
namespace {

using ::testing::HasSubstr;

// Drives the developer's tools along two paths: sessions started in process through the fixture,
// and whole command lines handed to app::RunCli, whose exit code and stderr text come back through
// one helper. The session tests compare a developer's session with a player's by what the GUI drew
// and what a click on Save leaves on disk. The command line tests play a short script and check
// how the skin icon options are refused.
int RunHushrun(std::vector<std::string> args, std::string* err = nullptr) {
  args.insert(args.begin(), "hushrun");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  ::testing::internal::CaptureStderr();
  const int code = app::RunCli(static_cast<int>(argv.size()), argv.data());
  const std::string said = ::testing::internal::GetCapturedStderr();
  if (err) *err = said;
  return code;
}

class DevToolsSessionTest : public SessionTest {};

TEST_F(DevToolsSessionTest, TheSaveButtonComesOnlyWithTheDevelopersTools) {
  TempDir icons;
  app::GameOptions options = Options();
  options.devTools = true;
  options.skinIconFolder = icons.path();
  app::GameSession& dev = Start(options);
  ASSERT_TRUE(dev.scene().skinIcons);
  dev.Tick();
  ASSERT_TRUE(hr::Gui::Instance().ClickLabel("Save"));
  dev.Tick();
  EXPECT_TRUE(std::filesystem::exists(icons.path() / "Skin_201.png"));

  // The first session must be gone before Start makes the second; dev is not to be used after
  // this.
  session.reset();
  app::GameSession& player = Start();
  EXPECT_FALSE(player.scene().skinIcons);
  player.Tick();
  EXPECT_FALSE(hr::Gui::Instance().ClickLabel("Save"));
}

TEST_F(DevToolsSessionTest, OnlyADeveloperSessionDrawsTheTestButtons) {
  for (const bool dev : {false, true}) {
    app::GameOptions options = Options();
    options.devTools = dev;
    session.reset();
    app::GameSession& game = Start(options);
    game.RunFrames(2);
    std::vector<std::string> labels;
    for (const auto& drawn : hr::Gui::Instance().lastFrame()) labels.push_back(drawn.label);
    // Exact counts, so a button drawn twice fails as surely as a missing one.
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Win"), dev ? 1 : 0) << dev;
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Fail"), dev ? 1 : 0) << dev;
  }
}

TEST(DevToolsCliTest, AQaRunSavesIconsIntoItsSaveFolderNeverIntoTheContent) {
  hr::Debug::SetConsoleEnabled(false);
  TempDir data;
  const std::filesystem::path script = data.path() / "save.jsonl";
  WriteFile(script, "{\"cmd\":\"frames\",\"n\":1}\n{\"cmd\":\"gui\",\"label\":\"Save\"}\n");
  const std::filesystem::path content = FixtureResources() / "Textures" / "Caps" / "Skin_201.png";
  // Read before the run: the file exists either way, so only its bytes can show that the content
  // was rewritten.
  const std::string before = ReadFile(content);
  std::string err;
  EXPECT_EQ(RunHushrun({"--script", script.string(), "--resources", FixtureResources().string(),
                        "--data-dir", data.path().string()},
                       &err),
            0)
      << err;
  EXPECT_TRUE(std::filesystem::exists(data.path() / "Textures" / "Caps" / "Skin_201.png"));
  EXPECT_EQ(ReadFile(content), before);
  hr::Screen::Reset();
}

TEST(DevToolsCliTest, SkinIconOptionsAreChecked) {
  hr::Debug::SetConsoleEnabled(false);
  std::string err;
  // 201 passes and 300 does not: one unknown id refuses the whole list, and the message names only
  // that id.
  EXPECT_EQ(RunHushrun({"--render-skin-icons", "--ids", "201,300"}, &err), 2);
  EXPECT_EQ(err, "hushrun: --ids: \"300\" names an id that no skin catalogue holds\n");
  EXPECT_NE(RunHushrun({"--headless", "--ids", "201"}, &err), 0) << "--ids belongs to the command";
  EXPECT_NE(err, "");
}

}  // namespace
}  // namespace app_test
