// SPDX-License-Identifier: MIT
// What players expect of a desktop window: it opens at a size that fits and as they left it,
// Escape gets them out of fullscreen, and a window in the background is paused and silent.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/WindowPlacement.h"
#include "support/PinGlDriver.h"
#include "support/TempDir.h"

namespace hr {
namespace {

class CountingRenderer final : public RenderBackend {
 public:
  explicit CountingRenderer(int& frames) : frames_(frames) {}
  void RenderFrame(Engine&) override { ++frames_; }

 private:
  int& frames_;
};

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Escape() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  e.key.keysym.sym = SDLK_ESCAPE;
  return e;
}

class DesktopHabitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::Reset();
    Input::Reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a GL context without a display
  }
  void TearDown() override {
    engine.reset();
    Screen::Reset();
    Input::Reset();
  }

  // A fresh engine with an open window, as a launch of the game makes one.
  DesktopWindow* Launch(DesktopWindow::Options options = {}) {
    window = nullptr;
    engine.reset();
    engine = std::make_unique<Engine>();
    auto& opened = engine->Install<DesktopWindow>(std::move(options));
    if (const std::string error = opened.Open(); !error.empty()) {
      ADD_FAILURE() << "no headless GL here: " << error;
      return nullptr;
    }
    test::PinGlDriver();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window said
    return window = &opened;
  }
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  // The keys the game hears in the frame that handles what was pushed.
  std::vector<KeyCode> Frame() {
    engine->Tick();
    return Input::KeysDown();
  }
  static glm::ivec2 SizeOf(SDL_Window* sdl) {
    glm::ivec2 size{0};
    SDL_GetWindowSize(sdl, &size.x, &size.y);
    return size;
  }

  std::unique_ptr<Engine> engine;
  DesktopWindow* window = nullptr;
};

using Keys = std::vector<KeyCode>;

TEST_F(DesktopHabitsTest, LosingTheFocusOrMinimisingPausesOnceAndMinimisedDrawsNothing) {
  ASSERT_TRUE(Launch());
  int frames = 0;
  window->SetRenderer(std::make_unique<CountingRenderer>(frames));
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_EQ(Frame(), Keys{KeyCode::Background});
  EXPECT_TRUE(AudioBackend::suspended());
  EXPECT_EQ(frames, 1) << "an unfocused window is still seen";
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(Frame(), Keys{}) << "already in the background";
  EXPECT_TRUE(window->minimised());
  engine->RunFrames(3);
  EXPECT_EQ(frames, 1) << "a minimised window draws and swaps nothing";
  Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  window->WaitWhileMinimised();  // returns once the window is back
  EXPECT_FALSE(window->minimised());
  EXPECT_EQ(Frame(), Keys{}) << "back on screen, still without the focus";
  EXPECT_TRUE(AudioBackend::suspended());
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(Frame(), Keys{KeyCode::Foreground});
  EXPECT_FALSE(AudioBackend::suspended());
  // Minimised with the focus kept, and the player quitting from the task bar meanwhile.
  Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(Frame(), Keys{KeyCode::Background});
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  window->WaitWhileMinimised();
  EXPECT_TRUE(window->quitRequested());
  engine.reset();
  EXPECT_FALSE(AudioBackend::suspended()) << "a closed window leaves the sound as it found it";
}

TEST_F(DesktopHabitsTest, EscapeLeavesFullscreenBeforeTheGameHearsIt) {
  ASSERT_TRUE(Launch());
  window->SetFullscreen(true);
  ASSERT_TRUE(window->fullscreen());
  Push(Escape());
  EXPECT_EQ(Frame(), Keys{});
  EXPECT_FALSE(window->fullscreen());
  Push(Escape());
  EXPECT_EQ(Frame(), Keys{KeyCode::Escape}) << "windowed, Escape is the game's";
  EXPECT_FALSE(window->fullscreen());
}

TEST_F(DesktopHabitsTest, OpensFittedAndThenAsTheWindowWasLeft) {
  test::TempDir dir;
  const std::filesystem::path file = dir.path() / "window.json";
  ASSERT_TRUE(Launch({.stateFile = file}));
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  const glm::ivec2 fitted = SizeOf(sdl);
  EXPECT_EQ(fitted.x * 16, fitted.y * 9) << "a portrait of 9:16";
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  EXPECT_LE(fitted.y + DesktopWindow::kAssumedTitleBar + DesktopWindow::kAssumedBorder, usable.h);
  EXPECT_GT(fitted.y + 16 + DesktopWindow::kAssumedTitleBar + DesktopWindow::kAssumedBorder,
            usable.h)
      << "the largest that fits";

  // The player makes it smaller and goes fullscreen, and closes the game.
  SDL_SetWindowSize(sdl, 300, 500);
  Frame();
  window->SetFullscreen(true);
  engine.reset();
  ASSERT_TRUE(Launch({.stateFile = file}));
  EXPECT_TRUE(window->fullscreen());
  window->SetFullscreen(false);
  EXPECT_EQ(SizeOf(SDL_GL_GetCurrentWindow()), glm::ivec2(300, 500));

  // A damaged file opens as a first launch would, and is written whole again.
  engine.reset();
  std::ofstream(file, std::ios::trunc) << "{\"width\":300,";
  ASSERT_TRUE(Launch({.stateFile = file}));
  EXPECT_FALSE(window->fullscreen());
  EXPECT_EQ(SizeOf(SDL_GL_GetCurrentWindow()), fitted);
  engine.reset();
  const std::optional<WindowState> rewritten = WindowPlacement::Load(file);
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->size, fitted);
}

}  // namespace
}  // namespace hr
