// SPDX-License-Identifier: MIT
// What a preferences write costs against the frame it happens in. A write on the SQLite store
// commits before it returns, so its cost lands in the frame that changed the value.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;
using hr::MemoryPrefsStore;
using hr::PrefsStore;
using hr::SqlitePrefsStore;

constexpr double kFrameSeconds = 1.0 / 60.0;  // the 16.7 ms budget of a 60 Hz frame
constexpr double kSlowSeconds = 0.001;        // a write worth noticing in a frame profile
constexpr int kKeys = 32;                     // about what the game keeps

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back("Level" + std::to_string(i) + "Stars");
  return keys;
}

class BenchDir final {
 public:
  BenchDir()
      : path_(fs::temp_directory_path() / ("hushrun-prefs-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;

  fs::path file() const { return path_ / "prefs.db"; }

 private:
  fs::path path_;
};

SqlitePrefsStore::Durability DurabilityOf(const benchmark::State& state) {
  return state.range(0) == 0 ? SqlitePrefsStore::Durability::ProcessCrash
                             : SqlitePrefsStore::Durability::PowerCut;
}

void Fill(PrefsStore& store, const std::vector<std::string>& keys) {
  for (int i = 0; i < kKeys; ++i) store.SetInt(keys[i], i);
}

// Each write changes the value: an unchanged value is not committed at all.
void BM_SqliteSetInt(benchmark::State& state) {
  BenchDir dir;
  const auto keys = Keys();
  auto store = SqlitePrefsStore::Open(dir.file(), DurabilityOf(state)).store;
  Fill(*store, keys);
  std::int32_t value = kKeys;
  double total = 0.0;
  double worst = 0.0;
  std::int64_t overFrame = 0;
  std::int64_t overMillisecond = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store->SetInt(keys[value % kKeys], value);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    total += took.count();
    worst = std::max(worst, took.count());
    if (took.count() > kFrameSeconds) ++overFrame;
    if (took.count() > kSlowSeconds) ++overMillisecond;
    ++value;
  }
  const double mean =
      total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["frame_pct"] = 100.0 * mean / kFrameSeconds;
  state.counters["worst_us"] = worst * 1e6;
  state.counters["worst_frame_pct"] = 100.0 * worst / kFrameSeconds;
  // Writes that alone took longer than a whole frame.
  state.counters["over_frame"] = static_cast<double>(overFrame);
  state.counters["over_1ms"] = static_cast<double>(overMillisecond);
  state.SetLabel(state.range(0) == 0 ? "synchronous=NORMAL" : "synchronous=FULL");
}
BENCHMARK(BM_SqliteSetInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SqliteSetIntUnchanged(benchmark::State& state) {
  BenchDir dir;
  const auto keys = Keys();
  auto store = SqlitePrefsStore::Open(dir.file()).store;
  Fill(*store, keys);
  int i = 0;
  for (auto _ : state) {
    store->SetInt(keys[i % kKeys], i % kKeys);
    ++i;
  }
}
BENCHMARK(BM_SqliteSetIntUnchanged);

void BM_MemorySetInt(benchmark::State& state) {
  const auto keys = Keys();
  MemoryPrefsStore store;
  Fill(store, keys);
  std::int32_t value = kKeys;
  for (auto _ : state) {
    store.SetInt(keys[value % kKeys], value);
    ++value;
  }
}
BENCHMARK(BM_MemorySetInt);

template <class Open>
void GetInt(benchmark::State& state, Open open) {
  const auto keys = Keys();
  auto store = open();
  Fill(*store, keys);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(keys[i % kKeys]));
    ++i;
  }
}

void BM_SqliteGetInt(benchmark::State& state) {
  BenchDir dir;
  GetInt(state, [&] { return SqlitePrefsStore::Open(dir.file()).store; });
}
BENCHMARK(BM_SqliteGetInt);

void BM_MemoryGetInt(benchmark::State& state) {
  GetInt(state, [] { return std::make_unique<MemoryPrefsStore>(); });
}
BENCHMARK(BM_MemoryGetInt);

// Start-up: integrity check, schema check and loading the mirror.
void BM_SqliteOpen(benchmark::State& state) {
  BenchDir dir;
  {
    auto store = SqlitePrefsStore::Open(dir.file()).store;
    Fill(*store, Keys());
  }
  for (auto _ : state) benchmark::DoNotOptimize(SqlitePrefsStore::Open(dir.file()).store);
}
BENCHMARK(BM_SqliteOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
