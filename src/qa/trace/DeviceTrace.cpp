// SPDX-License-Identifier: MIT
// "broadcast": every broadcast of the event center, with its id and arguments; "haptic": every
// haptic the phone played.
#include <string>

#include "common/EventCenter.h"
#include "platform/sdk/HapticPreset.h"
#include "platform/sdk/Haptics.h"
#include "qa/Trace.h"
#include "qa/trace/ConnectedSource.h"

namespace qa::trace {

using Tandel::Client::Game::Common::EGameEvent;
using Tandel::Client::Game::Common::EventCenter;

// The event center's signal is static, so the session goes unused. The arguments are written as
// one list in the order they were broadcast, and an empty list still gives an "args" field.
std::unique_ptr<TraceSource> Broadcasts(SessionView&, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  source->Hold(EventCenter::OnBroadcast().Connect(
      [&trace](EGameEvent id, const std::vector<std::string>& arguments) {
        // With nobody listening, the event is not even built, so the name lookup and the copy of
        // the arguments cost nothing.
        if (!trace.heard()) return;
        trace.Emit({{"event", "broadcast"},
                    {"id", Tandel::Client::Game::Common::EGameEventName(id)},
                    {"args", arguments}});
      }));
  return source;
}

// Static like the broadcast signal, so this too works without the session; the trace must outlive
// the source.
std::unique_ptr<TraceSource> Haptics(SessionView&, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  source->Hold(hr::Haptics::onPlayed().Connect([&trace](const hr::HapticEvent& haptic) {
    if (!trace.heard()) return;
    const bool preset = haptic.kind == hr::HapticEvent::Kind::Preset;
    Trace::Event event{{"event", "haptic"}, {"kind", preset ? "preset" : "vibration"}};
    // Only a preset has a name to give. A vibration is written without the "preset" field rather
    // than with an empty one, so a reader of the trace must not expect it there.
    if (preset) event["preset"] = std::string(hr::HapticPresetName(haptic.preset));
    event["rendered"] = haptic.rendered;
    event["number"] = haptic.number;
    trace.Emit(std::move(event));
  }));
  return source;
}

}  // namespace qa::trace
