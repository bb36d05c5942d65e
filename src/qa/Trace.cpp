// SPDX-License-Identifier: MIT
#include "qa/Trace.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include "platform/engine/Time.h"
#include "qa/TraceSource.h"

namespace {

constexpr double kTimeScale = 1000.0;  // 10^kTimeDecimals

}  // namespace

Trace::Trace(SessionView& session, std::ostream* out) : out_(out) {
  for (const TraceSourceEntry& entry : TraceSources())
    sources_.push_back(entry.connect(session, *this));
}

Trace::~Trace() {
  sources_.clear();
  if (out_) out_->flush();
}

void Trace::Listen(Listener listener) {
  listeners_.push_back(std::move(listener));
}

void Trace::Emit(Event event) {
  if (out_) *out_ << Line(hr::Time::frameCount(), hr::Time::time(), event) << '\n';
  // A listener may add another; the new one hears the next event.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) listeners_[i](event);
}

void Trace::EndFrame() {
  frameEnded_.Emit();
}

std::string Trace::Line(std::int64_t frame, double time, const nlohmann::ordered_json& body) {
  std::string line = fmt::format(R"({{"frame":{},"time":{:.{}f})", frame, time, kTimeDecimals);
  // Log lines carry whatever bytes the game wrote; bad UTF-8 must not end the run.
  const std::string fields =
      body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (body.is_object() && fields.size() > 2)
    line += "," + fields.substr(1);
  else
    line += "}";
  return line;
}

double Trace::Rounded(double seconds) {
  return std::round(seconds * kTimeScale) / kTimeScale;
}
