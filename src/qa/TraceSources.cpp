// SPDX-License-Identifier: MIT
#include <array>

#include "qa/TraceSource.h"

// Returns a view of one fixed table that pairs a source's name with the function that connects it;
// the table is static so that the span outlives the call.
std::span<const TraceSourceEntry> TraceSources() {
  using namespace qa::trace;
  static constexpr std::array kSources{
      TraceSourceEntry{"log", &Log},
      TraceSourceEntry{"invoke", &Invokes},
      TraceSourceEntry{"trigger", &Triggers},
      TraceSourceEntry{"click", &Clicks},
      TraceSourceEntry{"run", &Run},
      TraceSourceEntry{"ads", &Ads},
      TraceSourceEntry{"broadcast", &Broadcasts},
      TraceSourceEntry{"haptic", &Haptics},
      TraceSourceEntry{"cutscene", &CutScene},
  };
  return kSources;
}
