// SPDX-License-Identifier: MIT
// The game's own scene in a window, unpaced, while the perfect bot plays the first level and
// the longest recipe of the table, against the same window's empty frame (cleared and
// swapped) measured right after in the same run: each line prints both frame times and their
// ratio (medians of interleaved rounds), and what the renderer drew. Without a display the window
// is drawn off screen by SDL's offscreen driver; under Xvfb it is an X window like the game's own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/GameSession.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Debug.h"
#include "platform/render/DesktopWindow.h"
#include "platform/render/GlRenderer.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "qa/BotPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 7;
constexpr int kSettleFrames = 120;  // the camera glides to the run view first
// Playing and empty frames take turns in rounds, so that both meet the same load of a busy
// machine; the ratio is the median of the rounds' ratios.
constexpr int kRounds = 40;
constexpr int kFramesPerRound = 15;

std::unique_ptr<app::GameSession> NewWindowedSession() {
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  hr::Debug::SetConsoleEnabled(false);
  app::GameOptions options;
  options.headless = false;
  options.memoryPrefs = true;
  options.seed = kSeed;
  auto created = app::GameSession::Create(options);
  if (!created.session) throw std::runtime_error(created.error);
  created.session->window()->SetVsync(false);
  created.session->RunFrames(1);  // the level controller's first reset
  return std::move(created.session);
}

// The level number whose recipe builds the longest track.
int LongestRecipeLevel(app::GameSession& session) {
  TestControl& level = session.level();
  int longest = 1;
  float longestLength = 0.0f;
  for (int number = 1; number < static_cast<int>(level.Configs->Configs.size()); ++number) {
    hr::Preferences::SetInt("Level", number);
    level.ResetLevel();
    level.CreateMap();
    if (level.LevelLength() > longestLength) {
      longestLength = level.LevelLength();
      longest = number;
    }
  }
  level.ResetLevel();
  session.Tick();
  return longest;
}

double MicrosSince(Clock::time_point start, int frames) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// range(0): the level number to play; 0 plays the longest recipe.
void BM_PlayingFrameAgainstEmptyFrame(benchmark::State& state) {
  auto session = NewWindowedSession();
  const int number =
      state.range(0) > 0 ? static_cast<int>(state.range(0)) : LongestRecipeLevel(*session);
  hr::DesktopWindow& window = *session->engine().Get<hr::DesktopWindow>();
  const auto* renderer = dynamic_cast<const hr::GlRenderer*>(window.renderer());
  TestControl& level = session->level();
  SimpleRunnerControl& runner = session->runner();
  std::vector<double> playing, empty, ratios;
  hr::GlRenderer::Stats drawn;
  for (auto _ : state) {
    if (runner.IsRun) runner.Fail();  // the run of the last pass
    hr::Preferences::SetInt("Level", number);
    level.ResetLevel();
    session->Tick();
    runner.StartRun();
    BotPlayer bot(BotKind::Perfect, 1);
    auto frame = [&] {
      if (auto mode = bot.Decide(runner, hr::Time::time(), hr::Time::kFixedStep))
        if (hr::Button* button = level.ButtonFor(*mode)) button->Press();
      session->Tick();
    };
    for (int i = 0; i < kSettleFrames; ++i) frame();
    for (int round = 0; round < kRounds; ++round) {
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < kFramesPerRound; ++i) frame();
      playing.push_back(MicrosSince(start, kFramesPerRound));
      const Clock::time_point blank = Clock::now();
      for (int i = 0; i < kFramesPerRound; ++i) window.PresentBlank();
      empty.push_back(MicrosSince(blank, kFramesPerRound));
      ratios.push_back(playing.back() / empty.back());
    }
    if (renderer) drawn = renderer->lastFrame();
  }
  state.counters["level"] = number;
  state.counters["playing_us"] = Median(playing);
  state.counters["empty_us"] = Median(empty);
  state.counters["ratio"] = Median(ratios);
  state.counters["draw_calls"] = drawn.drawCalls;
  state.counters["drawn"] = drawn.drawn;
  state.counters["culled"] = drawn.culled;
}
BENCHMARK(BM_PlayingFrameAgainstEmptyFrame)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
