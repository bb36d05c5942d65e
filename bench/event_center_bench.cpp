// SPDX-License-Identifier: MIT
// Cost of one broadcast through the event center, by listener count and argument, for plain
// objects (bound by address) and engine objects (bound by id, resolved on every call).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>

#include "common/EventCenter.h"
#include "platform/engine/Object.h"

namespace {

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;

// Shared by every benchmark here, so a listener left behind by one run would be counted in the
// next.
constexpr EGameEvent kEvent = EGameEvent::eGameEvent_OnCoinChange;

struct PlainCounter {
  void Tick() { ++count; }
  void Add(int value) { count += value; }
  // 64 bits wide because Add(3) would overflow a 32-bit count after about 716 million broadcasts.
  std::int64_t count = 0;
};

struct EngineCounter final : hr::Object {
  void Tick() { ++count; }
  void Add(int value) { count += value; }
  std::int64_t count = 0;
};

// Args is deduced from both the method and the values, so they must agree exactly: Add(int) takes
// 3, not 3L.
template <class Counter, class... Args>
void RunBroadcast(benchmark::State& state, void (Counter::*method)(Args...), Args... args) {
  // The elements must not move while registered, since plain counters are bound by address.
  std::deque<Counter> counters(static_cast<std::size_t>(state.range(0)));
  for (Counter& counter : counters)
    EventCenter::AddListener(kEvent, Callback<Args...>(counter, method));
  for (auto _ : state) {
    EventCenter::Broadcast(kEvent, args...);
    // Makes the compiler treat the counts as read, so increments can't be merged across passes.
    benchmark::ClobberMemory();
  }
  // Must run before the deque is destroyed, or bindings to dead counters would remain.
  EventCenter::RemoveAllListener(kEvent);
  // Counts listener calls, not broadcasts: 1000 passes over 100 listeners give 100000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BroadcastNoArgument(benchmark::State& state) {
  RunBroadcast(state, &PlainCounter::Tick);
}
void BM_BroadcastInt(benchmark::State& state) {
  RunBroadcast(state, &PlainCounter::Add, 3);
}
void BM_BroadcastNoArgumentEngineObjects(benchmark::State& state) {
  RunBroadcast(state, &EngineCounter::Tick);
}
void BM_BroadcastIntEngineObjects(benchmark::State& state) {
  RunBroadcast(state, &EngineCounter::Add, 3);
}

void BM_BroadcastWithoutListeners(benchmark::State& state) {
  for (auto _ : state) EventCenter::Broadcast(kEvent, 3);
}

}  // namespace

BENCHMARK(BM_BroadcastNoArgument)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_BroadcastInt)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_BroadcastNoArgumentEngineObjects)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_BroadcastIntEngineObjects)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BM_BroadcastWithoutListeners);
