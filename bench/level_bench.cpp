// SPDX-License-Identifier: MIT
// Whole levels played headless, and the cost of building a track.
#include <benchmark/benchmark.h>

#include "app/GameSession.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Debug.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "qa/BotPlayer.h"

namespace {

std::unique_ptr<app::GameSession> NewSession() {
  hr::Debug::SetConsoleEnabled(false);
  app::GameOptions options;
  options.memoryPrefs = true;
  options.seed = 7;
  auto created = app::GameSession::Create(options);
  if (!created.session) throw std::runtime_error(created.error);
  created.session->RunFrames(1);  // the level controller's first reset
  return std::move(created.session);
}

// Frames of one level played by the perfect bot, from the start button to the finish.
std::int64_t PlayOneLevel(app::GameSession& session, BotPlayer& bot) {
  TestControl& level = session.level();
  SimpleRunnerControl& runner = session.runner();
  level.ResetLevel();
  session.Tick();
  runner.StartRun();
  std::int64_t frames = 0;
  while (runner.IsRun && frames < 60 * 300) {
    if (auto mode = bot.Decide(runner, hr::Time::time(), hr::Time::kFixedStep))
      if (hr::Button* button = level.ButtonFor(*mode)) button->Press();
    session.Tick();
    ++frames;
  }
  return frames;
}

void BM_WholeLevelHeadless(benchmark::State& state) {
  auto session = NewSession();
  BotPlayer bot(BotKind::Perfect, 1);
  std::int64_t frames = 0;
  for (auto _ : state) {
    hr::PlayerPrefs::SetInt("Level", 1);
    frames += PlayOneLevel(*session, bot);
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames_per_level"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond);

// CreateMap for a level of the first tier (level 1) and of the last (level 45).
void BM_CreateMap(benchmark::State& state) {
  auto session = NewSession();
  TestControl& level = session->level();
  hr::PlayerPrefs::SetInt("Level", static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    level.ResetLevel();
    session->Tick();  // the previous tracks go at the end of this frame
    state.ResumeTiming();
    benchmark::DoNotOptimize(level.CreateMap());
  }
}
BENCHMARK(BM_CreateMap)->Arg(1)->Arg(45)->Unit(benchmark::kMicrosecond);

}  // namespace
