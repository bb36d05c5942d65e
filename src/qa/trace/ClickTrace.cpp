// SPDX-License-Identifier: MIT
// "click": a pointer click is dispatched.
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/trace/ConnectedSource.h"

namespace qa::trace {
namespace {

// A click can hit nothing or find no handler; the null pointer then becomes an empty name, so
// "hit" and "handler" are written for every click.
std::string NameOf(const hr::SceneObject* object) {
  return object ? object->name() : std::string();
}

}  // namespace

// The callback keeps a reference to the trace, so the trace must outlive the returned source. An
// engine without a UiSystem still gets a source, one that holds no connection.
std::unique_ptr<TraceSource> Clicks(SessionView& session, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  if (auto* ui = session.engine().Get<hr::UiSystem>())
    source->Hold(ui->clicks().Connect([&trace](const hr::UiSystem::ClickEvent& click) {
      if (!trace.heard()) return;
      // Positions are rounded to whole units, halves away from zero: 10.5 is written as 11.
      trace.Emit({{"event", "click"},
                  {"x", std::lround(click.screen.x)},
                  {"y", std::lround(click.screen.y)},
                  {"hit", NameOf(click.hit)},
                  {"handler", NameOf(click.handler)},
                  {"delivered", click.delivered}});
    }));
  return source;
}

}  // namespace qa::trace
