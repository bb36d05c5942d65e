// SPDX-License-Identifier: MIT
// "sound": an audio source starts a sound.
#include "platform/audio/SoundSource.h"
#include "platform/engine/Engine.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/trace/ConnectedSource.h"

namespace qa::trace {

// The played signal is static and covers sound sources as a whole, so the session is not needed.
// One connection is enough, and the "source" field tells the sources apart.
std::unique_ptr<TraceSource> Sounds(SessionView&, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  source->Hold(hr::SoundSource::played().Connect([&trace](const hr::SoundSource::Played& sound) {
    if (!trace.heard()) return;
    // Volume and pitch go through the number helper that the "order" event also uses, so such
    // values are written in the same form across the trace.
    trace.Emit({{"event", "sound"},
                {"clip", sound.clip},
                {"group", sound.mixerGroup},
                {"volume", qa::dump::Num(sound.volume)},
                {"pitch", qa::dump::Num(sound.pitch)},
                {"source", sound.source},
                {"oneShot", sound.oneShot}});
  }));
  return source;
}

}  // namespace qa::trace
