// SPDX-License-Identifier: MIT
#include "qa/replay/TraceFingerprint.h"

#include <utility>

#include "platform/engine/Time.h"
#include "platform/storage/ContentHash.h"
#include "qa/Trace.h"

struct TraceFingerprint::State {
  std::uint64_t hash = hr::ContentHash::kSeed;
  bool added = false;
};

TraceFingerprint::TraceFingerprint(Trace& trace) : state_(std::make_shared<State>()) {
  // The trace keeps its listeners as long as it lives; the state goes when both are done.
  trace.Listen([state = state_](const Trace::Event& event) {
    const std::string line = Trace::Line(hr::Time::frameCount(), hr::Time::time(), event) + '\n';
    state->hash = hr::ContentHash::Fold(state->hash, line);
    state->added = true;
  });
}

std::optional<std::uint64_t> TraceFingerprint::TakeFrame() {
  if (!std::exchange(state_->added, false)) return std::nullopt;
  return state_->hash;
}

std::uint64_t TraceFingerprint::value() const {
  return state_->hash;
}
