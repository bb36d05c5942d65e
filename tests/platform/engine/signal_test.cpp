// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"

namespace {

// A listener goes either when its Connection is destroyed or on Disconnect. "b" ends with its
// block and so misses 2; "a" is disconnected by hand and misses 3.
TEST(Signal, ListenersHearInConnectionOrderUntilTheirConnectionGoes) {
  hr::Signal<int> signal;
  std::vector<std::string> heard;
  hr::Connection a = signal.Connect([&](int v) { heard.push_back("a" + std::to_string(v)); });
  {
    hr::Connection b = signal.Connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
    signal.Emit(1);
  }
  signal.Emit(2);
  a.Disconnect();
  signal.Emit(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_TRUE(signal.empty());
}

TEST(Signal, ChangesDuringAnEmissionTakeEffectSafely) {
  hr::Signal<> signal;
  std::vector<std::string> heard;
  hr::Connection late;
  std::optional<hr::Connection> second;
  // A listener connected during an emission waits for the next one, so "late" is heard only in the
  // second.
  hr::Connection first = signal.Connect([&] {
    heard.push_back("first");
    second.reset();  // removed before its turn: not called in this emission
    // Without this check the second emission would connect another listener and replace the one
    // held.
    if (!late.connected()) late = signal.Connect([&] { heard.push_back("late"); });
  });
  second = signal.Connect([&] { heard.push_back("second"); });
  signal.Emit();
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
  signal.Emit();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(Signal, ConnectionMayOutliveItsSignalAndMoveAround) {
  hr::Connection kept;
  int calls = 0;
  {
    hr::Signal<> signal;
    hr::Connection moved = signal.Connect([&] { ++calls; });
    // Moving hands the listener over: `moved` no longer holds it, yet the emission below still
    // reaches it through `kept`.
    kept = std::move(moved);
    EXPECT_FALSE(moved.connected());
    signal.Emit();
  }
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(kept.connected());
  kept.Disconnect();  // harmless once the signal is gone
}

TEST(Signal, ListenerMayDropItsOwnConnectionWhileCalled) {
  hr::Signal<> signal;
  int calls = 0;
  hr::Connection self;
  // `self` is declared first so that the lambda can capture it by reference and disconnect itself
  // during its own call.
  self = signal.Connect([&] {
    ++calls;
    self.Disconnect();
  });
  signal.Emit();
  signal.Emit();
  EXPECT_EQ(calls, 1);
}

}  // namespace
