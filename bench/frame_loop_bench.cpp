// SPDX-License-Identifier: MIT
// Frames per second of the bare frame loop and of the trigger physics, headless.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"

namespace {

constexpr int kIdleObjects = 1000;
constexpr int kBodies = 2;
constexpr int kVolumesPerSection = 10;
constexpr float kVolumeSpacing = 1.0f;  // units between zone centres along the track
constexpr float kVolumeSize = 0.5f;     // units, each side
constexpr float kBodySize = 0.5f;       // units, each side
constexpr float kRunSpeed = 12.0f;      // units per second

class Idle final : public hr::Behaviour<Idle> {
 public:
  void OnFrame() override {}
};

// Runs up and down the track at a steady speed, so that it keeps crossing zones.
class Shuttle final : public hr::Behaviour<Shuttle> {
 public:
  void OnFrame() override {
    glm::vec3 p = transform().position();
    p.x += direction * kRunSpeed * (1.0f / 60.0f);
    if (p.x > trackLength || p.x < 0.0f) direction = -direction;
    transform().setPosition(p);
  }

  float direction = 1.0f;
  float trackLength = 0.0f;
};

class Counter final : public hr::Behaviour<Counter> {
 public:
  void OnZoneEnter(hr::Collider&) override { ++*events; }
  void OnZoneExit(hr::Collider&) override { ++*events; }

  std::int64_t* events = nullptr;
};

void SetFramesPerSecond(benchmark::State& state) {
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_IdleUpdates(benchmark::State& state) {
  hr::Engine engine;
  for (int i = 0; i < kIdleObjects; ++i) engine.CreateSceneObject("idle").Add<Idle>();
  engine.Tick();  // first-frame hooks out of the way
  for (auto _ : state) engine.Tick();
  SetFramesPerSecond(state);
}
BENCHMARK(BM_IdleUpdates);

// range(0): 1 puts the zones under section roots, as the level builder does; 0 keeps them flat.
// range(1): zones along the track. A frame should cost the same however long the track is.
void BM_BodiesThroughVolumes(benchmark::State& state) {
  const bool nested = state.range(0) != 0;
  const int volumes = static_cast<int>(state.range(1));
  const float trackLength = static_cast<float>(volumes) * kVolumeSpacing;
  std::int64_t events = 0;
  hr::Engine engine;
  engine.Install<hr::Physics>();
  hr::Transform* section = nullptr;
  for (int i = 0; i < volumes; ++i) {
    if (nested && i % kVolumesPerSection == 0)
      section = &engine.CreateSceneObject("section").transform();
    hr::SceneObject& zone = engine.CreateSceneObject("zone", nested ? section : nullptr);
    zone.transform().setPosition({i * kVolumeSpacing, 0.0f, 0.0f});
    zone.Add<hr::Collider>().size = glm::vec3(kVolumeSize);
    zone.Add<Counter>().events = &events;
  }
  for (int i = 0; i < kBodies; ++i) {
    hr::SceneObject& runner = engine.CreateSceneObject("runner");
    runner.setTag("Player");
    runner.transform().setPosition({static_cast<float>(i) * 0.5f * trackLength, 0.0f, 0.0f});
    hr::Collider& body = runner.Add<hr::Collider>();
    body.size = glm::vec3(kBodySize);
    body.isBody = true;
    body.isTrigger = false;
    runner.Add<Shuttle>().trackLength = trackLength;
  }
  engine.Tick();
  events = 0;
  for (auto _ : state) engine.Tick();
  SetFramesPerSecond(state);
  state.counters["events/frame"] =
      static_cast<double>(events) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BodiesThroughVolumes)
    ->ArgNames({"nested", "volumes"})
    ->ArgsProduct({{0, 1}, {200, 2000, 20000}});

}  // namespace
