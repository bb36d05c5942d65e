// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Signal.h"

class SessionView;
class TraceSource;

// What happened during a QA run, as one stream of events. Each subsystem's events come from a
// trace source of its own (qa/trace/, registered in TraceSources.cpp) that listens to the
// game's signals for as long as the trace lives. Listeners hear every event as it happens
// (scripts wait on them); with an output, each event is also written as one JSON line
// carrying its frame and time.
class Trace final {
 public:
  using Event = nlohmann::ordered_json;
  using Listener = std::function<void(const Event& event)>;

  Trace(SessionView& session, std::ostream* out);
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  void Listen(Listener listener);
  // Whether anyone hears an event now (an output or a listener): a source builds its events
  // only then, since a bot or the balance report playing without a trace hears none.
  bool heard() const { return out_ != nullptr || !listeners_.empty(); }
  // Adds an event to the stream; `event` holds "event" (its name) and its own fields.
  void Emit(Event event);
  // After every frame: sources that report a frame's outcome (a run that began or ended in
  // it) do so now, after the frame's own events.
  void EndFrame();
  hr::Signal<>& frameEnded() { return frameEnded_; }

  // The form of every trace and dump line: {"frame":N,"time":T, ...the body's fields}, with the
  // time in fixed precision so that repeated runs print the same bytes.
  static std::string Line(std::int64_t frame, double time, const nlohmann::ordered_json& body);
  // Seconds as the lines print them.
  static double Rounded(double seconds);
  static constexpr int kTimeDecimals = 3;

 private:
  std::ostream* out_;
  std::vector<Listener> listeners_;
  hr::Signal<> frameEnded_;
  std::vector<std::unique_ptr<TraceSource>> sources_;  // last: they let go of the game first
};
