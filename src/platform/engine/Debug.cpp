// SPDX-License-Identifier: MIT
#include "platform/engine/Debug.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace hr {
namespace {

// Sends each log line to the stderr logger and to the added sinks, all held in one shared state.
// The console needs both switches on, while sinks hear every line along with the enabled flag.
// LogCapture is built on this: it adds a sink of its own for its lifetime and answers queries from
// the lines stored there.
struct LogState {
  bool enabled = true;
  bool console = true;
  std::vector<std::shared_ptr<LogSink>> sinks;
  std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("hushrun");
};

LogState& State() {
  // Never freed, so code that logs during static destruction still finds the state.
  static auto* state = new LogState();
  return *state;
}

}  // namespace

void Debug::Log(std::string_view text) {
  LogState& state = State();
  if (state.enabled && state.console) state.logger->info("{}", text);
  // A sink may add or remove sinks while it writes; walk a copy.
  const auto sinks = state.sinks;
  // The copy also keeps a sink alive if it removes itself in Write; one added meanwhile first
  // hears the next line.
  for (const auto& sink : sinks) sink->Write(text, state.enabled);
}

void Debug::SetLogEnabled(bool enabled) {
  State().enabled = enabled;
}
bool Debug::IsLogEnabled() {
  return State().enabled;
}
void Debug::SetConsoleEnabled(bool enabled) {
  State().console = enabled;
}
bool Debug::IsConsoleEnabled() {
  return State().console;
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
  State().sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  auto& sinks = State().sinks;
  // Drops every entry for this sink, even if it was added twice.
  sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

class LogCapture::Sink final : public LogSink {
 public:
  void Write(std::string_view text, bool enabled) override {
    lines.push_back({std::string(text), enabled});
  }
  std::vector<Line> lines;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  Debug::AddSink(sink_);
}
LogCapture::~LogCapture() {
  // The log shares ownership of the sink, which would otherwise go on collecting lines.
  Debug::RemoveSink(sink_);
}

const std::vector<LogCapture::Line>& LogCapture::lines() const {
  return sink_->lines;
}

std::vector<std::string> LogCapture::Shown() const {
  std::vector<std::string> shown;
  for (const auto& line : sink_->lines)
    if (line.enabled) shown.push_back(line.text);
  return shown;
}

bool LogCapture::Contains(std::string_view text) const {
  // Matches a whole line, not part of one, and counts lines written while logging was off.
  return std::any_of(sink_->lines.begin(), sink_->lines.end(),
                     [&](const Line& line) { return line.text == text; });
}

void LogCapture::Clear() {
  sink_->lines.clear();
}

}  // namespace hr
