// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace app {
class GameSession;
}  // namespace app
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
  std::unique_ptr<TraceSource> (*connect)(app::GameSession& session, Trace& trace);
};

// Every source, in the order they connect. A new subsystem adds its file in qa/trace/ and one
// line to the list in TraceSources.cpp.
std::span<const TraceSourceEntry> TraceSources();

namespace qa::trace {
std::unique_ptr<TraceSource> Log(app::GameSession& session, Trace& trace);
std::unique_ptr<TraceSource> Invokes(app::GameSession& session, Trace& trace);
std::unique_ptr<TraceSource> Triggers(app::GameSession& session, Trace& trace);
std::unique_ptr<TraceSource> Clicks(app::GameSession& session, Trace& trace);
std::unique_ptr<TraceSource> Run(app::GameSession& session, Trace& trace);
std::unique_ptr<TraceSource> Ads(app::GameSession& session, Trace& trace);
std::unique_ptr<TraceSource> Broadcasts(app::GameSession& session, Trace& trace);
std::unique_ptr<TraceSource> Haptics(app::GameSession& session, Trace& trace);
std::unique_ptr<TraceSource> CutScene(app::GameSession& session, Trace& trace);
}  // namespace qa::trace
