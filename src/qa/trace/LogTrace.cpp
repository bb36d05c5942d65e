// SPDX-License-Identifier: MIT
// "log": every engine log line, shown or not.
#include "platform/engine/Debug.h"
#include "qa/Trace.h"
#include "qa/TraceSource.h"

namespace qa::trace {
namespace {

// Passes the enabled flag on instead of filtering by it, so lines logged while logging is off
// still reach the trace.
class LogTap final : public hr::LogSink {
 public:
  explicit LogTap(Trace& trace) : trace_(trace) {}
  void Write(std::string_view text, bool enabled) override {
    if (!trace_.heard()) return;
    trace_.Emit({{"event", "log"}, {"text", text}, {"enabled", enabled}});
  }

 private:
  Trace& trace_;
};

// Registers the tap for exactly its own lifetime. The same shared pointer goes to AddSink and
// RemoveSink, and the source must go before the trace, which the tap holds by reference.
class LogSource final : public TraceSource {
 public:
  explicit LogSource(Trace& trace) : tap_(std::make_shared<LogTap>(trace)) {
    hr::Debug::AddSink(tap_);
  }
  ~LogSource() override { hr::Debug::RemoveSink(tap_); }

 private:
  std::shared_ptr<LogTap> tap_;
};

}  // namespace

std::unique_ptr<TraceSource> Log(SessionView&, Trace& trace) {
  return std::make_unique<LogSource>(trace);
}

}  // namespace qa::trace
