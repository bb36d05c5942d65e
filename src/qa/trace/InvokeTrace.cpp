// SPDX-License-Identifier: MIT
// "invoke": a delayed call runs.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/trace/ConnectedSource.h"

namespace qa::trace {

// Listens to the engine's scheduler, which reports the call's name and the component that owns it.
// The object's name is read during the callback, while the owner is at hand, and nothing of the
// owner is kept.
std::unique_ptr<TraceSource> Invokes(SessionView& session, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  source->Hold(session.engine().scheduler().invoked().Connect(
      [&trace](const hr::Component& owner, const std::string& name) {
        if (!trace.heard()) return;
        trace.Emit({{"event", "invoke"}, {"name", name}, {"object", owner.sceneObject().name()}});
      }));
  return source;
}

}  // namespace qa::trace
