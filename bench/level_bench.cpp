// SPDX-License-Identifier: MIT
// Whole levels played headless by the perfect bot, against the engine's floor: an engine that
// holds the same objects, with the same per-frame hooks, all empty. Both are measured in the
// same run, and each line prints the level's frame, the floor's and their ratio; the track
// length cases show how both grow with the track, and the teardown case what a track costs to
// build and to take down, per piece.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "app/GameSession.h"
#include "gameplay/LevelConfig.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Debug.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "qa/BotPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kSeed = 7;
constexpr int kLevelsPerRun = 3;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::int64_t kMostFramesPerLevel = 60 * 60 * 20;  // 20 minutes of play

// What the engine walks in a frame: every live object with its parent and activity, and its
// components by whether they have a per-frame hook.
struct SceneShape {
  struct Node {
    int parent = -1;
    bool active = true;
    int updaters = 0;  // components with an OnFrame
    int guis = 0;      // components with an OnDebugGui
    int others = 0;
  };
  std::vector<Node> nodes;
};

SceneShape ShapeOf(const hr::Engine& engine) {
  const std::vector<hr::SceneObject*> objects = engine.Objects();
  std::unordered_map<const hr::SceneObject*, int> index;
  for (std::size_t i = 0; i < objects.size(); ++i) index[objects[i]] = static_cast<int>(i);
  SceneShape shape;
  for (const hr::SceneObject* object : objects) {
    SceneShape::Node node;
    if (const hr::SceneObject* parent = object->parentObject()) node.parent = index.at(parent);
    node.active = object->activeFlag();
    for (const auto& component : object->components()) {
      if (component->WantsFrame()) ++node.updaters;
      if (component->WantsDebugGui()) ++node.guis;
      if (!component->WantsFrame() && !component->WantsDebugGui()) ++node.others;
    }
    shape.nodes.push_back(node);
  }
  return shape;
}

class EmptyUpdate final : public hr::Behaviour<EmptyUpdate> {
 public:
  void OnFrame() override { benchmark::ClobberMemory(); }
};
class EmptyGui final : public hr::Behaviour<EmptyGui> {
 public:
  void OnDebugGui() override { benchmark::ClobberMemory(); }
};
class NoHooks final : public hr::Behaviour<NoHooks> {};

// Microseconds per frame of a bare engine holding `shape`, over `frames` frames.
double FloorMicros(const SceneShape& shape, std::int64_t frames) {
  hr::Engine engine;
  std::vector<hr::SceneObject*> made;
  for (const SceneShape::Node& node : shape.nodes) {
    hr::SceneObject& object = engine.CreateSceneObject("floor");
    for (int i = 0; i < node.updaters; ++i) object.Add<EmptyUpdate>();
    for (int i = 0; i < node.guis; ++i) object.Add<EmptyGui>();
    for (int i = 0; i < node.others; ++i) object.Add<NoHooks>();
    made.push_back(&object);
  }
  for (std::size_t i = 0; i < made.size(); ++i)
    if (const int parent = shape.nodes[i].parent; parent >= 0)
      made[i]->transform().SetParent(&made[static_cast<std::size_t>(parent)]->transform(), false);
  for (std::size_t i = 0; i < made.size(); ++i) made[i]->SetActive(shape.nodes[i].active);
  engine.RunFrames(2);  // the first-frame hooks out of the way
  const Clock::time_point start = Clock::now();
  engine.RunFrames(static_cast<int>(frames));
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
         static_cast<double>(frames);
}

std::unique_ptr<app::GameSession> NewSession() {
  hr::Debug::SetConsoleEnabled(false);
  app::GameOptions options;
  options.memoryPrefs = true;
  options.seed = kSeed;
  auto created = app::GameSession::Create(options);
  if (!created.session) throw std::runtime_error(created.error);
  created.session->RunFrames(1);  // the level controller's first reset
  return std::move(created.session);
}

// The first level's recipe, made `pieces` long.
void UseGeneratedRecipe(app::GameSession& session, int pieces) {
  TestControl& level = session.level();
  hr::Preferences::SetInt("Level", 1);
  LevelConfig& recipe = level.Configs->Configs.at(static_cast<std::size_t>(level.ConfigIndex()));
  recipe.Length = pieces;
}

struct Played {
  std::int64_t frames = 0;
  double micros = 0.0;
  SceneShape shape;  // as the first level's run began
};

// Plays the first level from the start button to the finish, timing the frames of the run.
void PlayOneLevel(app::GameSession& session, BotPlayer& bot, Played& played) {
  TestControl& level = session.level();
  SimpleRunnerControl& runner = session.runner();
  hr::Preferences::SetInt("Level", 1);
  level.ResetLevel();
  session.Tick();
  runner.StartRun();
  session.Tick();
  if (played.shape.nodes.empty()) played.shape = ShapeOf(session.engine());
  const Clock::time_point start = Clock::now();
  std::int64_t frames = 0;
  while (runner.IsRun && frames < kMostFramesPerLevel) {
    if (auto mode = bot.Decide(runner, hr::Time::time(), hr::Time::kFixedStep))
      if (hr::Button* button = level.ButtonFor(*mode)) button->Press();
    session.Tick();
    ++frames;
  }
  played.micros += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  played.frames += frames;
}

// pieces 0: the shipped first level as it is.
void PlayAgainstTheFloor(benchmark::State& state, int pieces) {
  double levelMicros = 0.0;
  double floorMicros = 0.0;
  std::int64_t frames = 0;
  std::size_t objects = 0;
  for (auto _ : state) {
    Played played;
    {
      auto session = NewSession();
      if (pieces > 0) UseGeneratedRecipe(*session, pieces);
      BotPlayer bot(BotKind::Perfect, 1);
      for (int i = 0; i < kLevelsPerRun; ++i) PlayOneLevel(*session, bot, played);
    }
    levelMicros += played.micros;
    floorMicros += FloorMicros(played.shape, played.frames) * static_cast<double>(played.frames);
    frames += played.frames;
    objects = played.shape.nodes.size();
  }
  const double level = levelMicros / static_cast<double>(frames);
  const double floor = floorMicros / static_cast<double>(frames);
  state.counters["us_per_frame"] = level;
  state.counters["floor_us"] = floor;
  state.counters["ratio"] = level / floor;
  state.counters["x_real_time"] = kFrameSeconds * 1e6 / level;
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(objects);
}

void BM_WholeLevelHeadless(benchmark::State& state) {
  PlayAgainstTheFloor(state, 0);
}
BENCHMARK(BM_WholeLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// range(0): pieces between the start and the finish, of the first level's pool.
void BM_TrackLength(benchmark::State& state) {
  PlayAgainstTheFloor(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_TrackLength)
    ->ArgName("pieces")
    ->Arg(2)
    ->Arg(8)
    ->Arg(32)
    ->Arg(128)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Building a track of range(0) pieces (CreateMap), and taking it down at the end of the frame
// that resets the level, per piece.
void BM_BuildAndTeardown(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  auto session = NewSession();
  UseGeneratedRecipe(*session, pieces);
  TestControl& level = session->level();
  double buildMicros = 0.0;
  double teardownMicros = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    level.CreateMap();
    const Clock::time_point built = Clock::now();
    session->Tick();  // the copies wake and start
    const Clock::time_point resetting = Clock::now();
    level.ResetLevel();
    session->Tick();  // the tracks go at the end of this frame
    const Clock::time_point done = Clock::now();
    buildMicros += std::chrono::duration<double, std::micro>(built - start).count();
    teardownMicros += std::chrono::duration<double, std::micro>(done - resetting).count();
  }
  const double runs = static_cast<double>(state.iterations()) * pieces;
  state.counters["build_us_per_piece"] = buildMicros / runs;
  state.counters["teardown_us_per_piece"] = teardownMicros / runs;
}
BENCHMARK(BM_BuildAndTeardown)
    ->ArgName("pieces")
    ->Arg(2)
    ->Arg(8)
    ->Arg(32)
    ->Arg(128)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond);

}  // namespace
