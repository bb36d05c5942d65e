// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/files/OutputGuard.h"
#include "platform/render/WindowPlacement.h"
#include "support/TempDir.h"

namespace hr {
namespace {

using Frame = WindowPlacement::Frame;

// With no frame the whole usable area goes to the window, so a height of 1024 gives exactly 64
// steps of 16.
constexpr Frame kNoFrame{};
// Together the sides add 33 to the height and 2 to the width, and the expected sizes below rest on
// these sums.
constexpr Frame kTitleBar{32, 1, 1, 1};  // a window manager's title bar and thin borders

struct FitCase {
  const char* name;
  glm::ivec2 usable;
  Frame frame;
  glm::ivec2 window;
};

class PortraitFitTest : public ::testing::TestWithParam<FitCase> {};

// Sizes move in steps of 9 by 16, the smallest whole-pixel sizes of that ratio. The condition asks
// whether a single step fits with its frame; where it does not, the smallest window is returned
// although it does not fit, so the two Fits checks would not apply.
TEST_P(PortraitFitTest, TheLargestPortraitThatFitsWithItsFrame) {
  const FitCase& c = GetParam();
  const glm::ivec2 size = WindowPlacement::FitPortrait(c.usable, c.frame);
  EXPECT_EQ(size, c.window);
  EXPECT_EQ(size.x * 16, size.y * 9) << "9:16 exactly";
  if (c.usable.x >= 9 + c.frame.total().x && c.usable.y >= 16 + c.frame.total().y) {
    EXPECT_TRUE(WindowPlacement::Fits(size, c.usable, c.frame));
    EXPECT_FALSE(WindowPlacement::Fits(size + glm::ivec2(9, 16), c.usable, c.frame))
        << "one step larger would not fit";
  }
}

// For "Sxga", 1024 - 33 leaves 991, which holds 61 whole steps of 16: 976 high and 61 * 9 = 549
// wide. One step more needs 992 + 33 = 1025, a pixel too many. For "NarrowPortrait", 600 - 2
// leaves 598, or 66 steps of 9, so 594 by 1056.
INSTANTIATE_TEST_SUITE_P(
    Displays, PortraitFitTest,
    ::testing::Values(
        // The 1024-pixel-high screen with a title bar: 960 high would leave no room for it.
        FitCase{"Sxga", {1280, 1024}, kTitleBar, {549, 976}},
        FitCase{"SxgaWithoutFrame", {1280, 1024}, kNoFrame, {576, 1024}},
        // A panel along the bottom takes its share of the height.
        FitCase{"FullHdWithPanel", {1920, 1040}, kTitleBar, {558, 992}},
        FitCase{"Laptop", {1366, 738}, kTitleBar, {396, 704}},
        // Portrait displays: the width decides.
        FitCase{"PortraitMonitor", {1080, 1880}, kTitleBar, {1035, 1840}},
        FitCase{"NarrowPortrait", {600, 1920}, kTitleBar, {594, 1056}},
        FitCase{"FourK", {3840, 2120}, kTitleBar, {1170, 2080}},
        // Nothing fits: still a window, the smallest step.
        FitCase{"Tiny", {20, 30}, kTitleBar, {9, 16}},
        FitCase{"Nothing", {0, 0}, kNoFrame, {9, 16}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPlacementTest, ARememberedSizeIsKeptWhileItFits) {
  const WindowState remembered{{700, 800}, false};  // the player's own shape, not 9:16
  // With its frame the window takes 702 by 833, which fits in 1920 by 1040 but not in the 800 of
  // the smaller display. There the fit starts afresh: 800 - 33 = 767 holds 47 steps, so 423 by
  // 752.
  EXPECT_EQ(WindowPlacement::Choose(remembered, {1920, 1040}, kTitleBar), glm::ivec2(700, 800));
  // On a smaller display since, it opens as a first launch would.
  EXPECT_EQ(WindowPlacement::Choose(remembered, {1280, 800}, kTitleBar), glm::ivec2(423, 752));
  EXPECT_EQ(WindowPlacement::Choose(std::nullopt, {1280, 1024}, kTitleBar), glm::ivec2(549, 976));
}

class WindowStateFileTest : public ::testing::Test {
 protected:
  // The stream is a temporary that is closed at the end of its statement, so the text is on disk
  // before the path is returned. Binary mode keeps line endings as written.
  std::filesystem::path Write(const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // Must stay declared before the file path, whose initialiser uses it.
  test::TempDir dir;
  std::filesystem::path file = dir.path() / "window.json";
};

TEST_F(WindowStateFileTest, RoundTripsAndOverwrites) {
  EXPECT_FALSE(WindowPlacement::Load(file)) << "a first launch has none";
  // The second state differs in both size and fullscreen flag, so anything left over from the
  // first save would show.
  for (const WindowState& state : {WindowState{{549, 976}, false}, WindowState{{700, 800}, true}}) {
    ASSERT_TRUE(WindowPlacement::Save(file, state));
    const std::optional<WindowState> loaded = WindowPlacement::Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size, state.size);
    EXPECT_EQ(loaded->fullscreen, state.fullscreen);
  }
  // A finished save leaves only the state file itself, with no second file beside it.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "window.json.new"));
}

TEST_F(WindowStateFileTest, ADamagedFileIsNoStateAndAGoodOneReplacesIt) {
  // The object cases are each wrong in a single respect, so every one exercises its own check: a
  // fractional width, for example, or a number where a boolean belongs.
  const char* damaged[] = {
      "",
      "{\"width\":549,\"height\":97",                             // cut off
      "[549, 976, false]",                                        // not an object
      "{\"width\":549,\"height\":976}",                           // a key missing
      "{\"width\":\"549\",\"height\":976,\"fullscreen\":false}",  // a wrong type
      "{\"width\":549.5,\"height\":976,\"fullscreen\":false}",
      "{\"width\":0,\"height\":976,\"fullscreen\":false}",  // out of range
      "{\"width\":549,\"height\":99999999,\"fullscreen\":false}",
      "{\"width\":549,\"height\":976,\"fullscreen\":1}",
      "\x89PNG\r\n\x1a\n",  // another file altogether
  };
  // Each text overwrites the one before in the same file, and the trace names the text that
  // failed.
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(WindowPlacement::Load(Write(text)));
  }
  Write(std::string(WindowPlacement::kMaxFileBytes + 1, ' '));
  EXPECT_FALSE(WindowPlacement::Load(file)) << "too large to be ours";
  // The regular file has to go first, because a directory cannot be created over it.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_FALSE(WindowPlacement::Load(file)) << "a folder in its place";
  // Saving must report failure rather than replace the folder. The remove that follows works only
  // on an empty folder, so it would also throw if the failed save had left something inside.
  EXPECT_FALSE(WindowPlacement::Save(file, {{549, 976}, false}));
  std::filesystem::remove(file);
  // After all the failures an ordinary save works again at the same path, so a bad file does not
  // block later ones.
  ASSERT_TRUE(WindowPlacement::Save(file, {{549, 976}, false}));
  EXPECT_TRUE(WindowPlacement::Load(file));
}

// A link planted at the name the state was once written through was followed, and the
// window's size went over whatever it led to, the save included.
TEST_F(WindowStateFileTest, NoPlantedLinkIsFollowedAndTheSaveIsNeverWrittenOver) {
  const std::filesystem::path save = dir.path() / "hushrun.db";
  std::ofstream(save, std::ios::binary) << "the player's progress";
  const auto guarded = OutputGuard::Current();
  OutputGuard::Protect({{save, "the save", OutputGuard::Scope::Family}});
  std::filesystem::create_symlink(save, dir.path() / "window.json.new");
  for (const char* planted : {"window.json.tmp", ".window.json.tmp", "window.json.partial"})
    std::filesystem::create_symlink(save, dir.path() / planted);
  ASSERT_TRUE(WindowPlacement::Save(file, {{549, 976}, true}));
  EXPECT_TRUE(WindowPlacement::Load(file));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "window.json.new"));

  // Nor is the state written over the save through a link at its own name.
  std::filesystem::remove(file);
  std::filesystem::create_symlink(save, file);
  EXPECT_FALSE(WindowPlacement::Save(file, {{549, 976}, false}));
  OutputGuard::Protect(guarded);
  std::ifstream in(save, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "the player's progress");
}

}  // namespace
}  // namespace hr
