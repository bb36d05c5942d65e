// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <span>
#include <string_view>

class SessionView;
class Trace;

// One subsystem's events in the trace. A source connects to the game's signals when it is
// made and lets go when it is destroyed, which the trace does before it goes itself.
class TraceSource {
 public:
  TraceSource() = default;
  TraceSource(const TraceSource&) = delete;
  TraceSource& operator=(const TraceSource&) = delete;
  virtual ~TraceSource() = default;
};

struct TraceSourceEntry {
  std::string_view name;
  std::unique_ptr<TraceSource> (*connect)(SessionView& session, Trace& trace);
};

// Every source, in the order they connect. A new subsystem adds its file in qa/trace/ and one
// line to the list in TraceSources.cpp.
std::span<const TraceSourceEntry> TraceSources();

namespace qa::trace {
std::unique_ptr<TraceSource> Log(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Invokes(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Triggers(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Clicks(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Run(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Ads(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Broadcasts(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Haptics(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> CutScene(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Sounds(SessionView& session, Trace& trace);
std::unique_ptr<TraceSource> Tweens(SessionView& session, Trace& trace);
}  // namespace qa::trace
