// SPDX-License-Identifier: MIT
// "tween": a tween on a named object begins or completes.
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Tweens.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/trace/ConnectedSource.h"

namespace qa::trace {

// If the engine has no tween system, the source comes back without a connection.
std::unique_ptr<TraceSource> Tweens(SessionView& session, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  if (auto* tweens = session.engine().Get<hr::Tweens>())
    source->Hold(tweens->events().Connect([&trace](const hr::Tweens::Event& tween) {
      // The target is tested before its name is read, since a tween may have none. Unnamed targets
      // are dropped because the trace could not tell which object moved.
      if (!trace.heard() || !tween.target || tween.target->name().empty()) return;
      // There are two outcomes only: whatever is not Started is written as "complete".
      const bool started = tween.phase == hr::Tweens::Event::Phase::Started;
      trace.Emit({{"event", "tween"},
                  {"phase", started ? "start" : "complete"},
                  {"object", tween.target->name()},
                  {"kind", tween.kind}});
    }));
  return source;
}

}  // namespace qa::trace
