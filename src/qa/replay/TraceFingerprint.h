// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

class Trace;

// A running fingerprint of a trace: every line the trace writes, or would write without an
// output, folded in as it is emitted. Two runs with the same fingerprint wrote the same
// trace. It may be dropped before the trace it listens to.
class TraceFingerprint final {
 public:
  explicit TraceFingerprint(Trace& trace);

  // The fingerprint after the events since the last call, or nothing if there were none.
  std::optional<std::uint64_t> TakeFrame();
  std::uint64_t value() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};
