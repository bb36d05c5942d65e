// SPDX-License-Identifier: MIT
// "trigger": a runner enters or leaves a zone.
#include <string>

#include "gameplay/FakeRunner.h"
#include "gameplay/FinalLine.h"
#include "gameplay/Gold.h"
#include "gameplay/LockZone.h"
#include "gameplay/ReadyZone.h"
#include "gameplay/SectionGround.h"
#include "gameplay/SimpleRunnerControl.h"
#include "gameplay/StairChange.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "qa/SessionView.h"
#include "qa/Trace.h"
#include "qa/trace/ConnectedSource.h"

namespace qa::trace {
namespace {

// "runner", "rival", or the name of whatever else moved into the volume.
std::string Who(const hr::SceneObject& body) {
  // The search goes up the parents, so a collider on a child object counts as its runner. The
  // player's runner is looked for first and wins if both components are found.
  if (body.FindInParents<SimpleRunnerControl>()) return "runner";
  if (body.FindInParents<FakeRunner>()) return "rival";
  return body.name();
}

// The zone component on a volume, with the mode it names, if any.
void DescribeZone(const hr::SceneObject& zone, Trace::Event& event) {
  // Looks only at the volume's own object, and the first match wins: one with both a ReadyZone and
  // a Gold is written as "ReadyZone". A new zone type needs its own branch to be written by type.
  if (const auto* ready = zone.Get<ReadyZone>()) {
    event["zone"] = "ReadyZone";
    event["mode"] = WalkTypeName(ready->type);
  } else if (const auto* lock = zone.Get<LockZone>()) {
    event["zone"] = "LockZone";
    event["mode"] = WalkTypeName(lock->type);
  } else if (zone.Get<StairChange>()) {
    event["zone"] = "StairChange";
  } else if (zone.Get<FinalLine>()) {
    event["zone"] = "FinalLine";
  } else if (zone.Get<Gold>()) {
    event["zone"] = "Gold";
  } else {
    // A volume with none of these components is still traced, under its object name and without a
    // "mode".
    event["zone"] = zone.name();
  }
}

}  // namespace

// Without a physics system the source is returned with no connection, and no trigger is written.
std::unique_ptr<TraceSource> Triggers(SessionView& session, Trace& trace) {
  auto source = std::make_unique<ConnectedSource>();
  if (auto* physics = session.engine().Get<hr::Physics>())
    source->Hold(physics->contacts().Connect(
        [&trace](const hr::Collider& body, const hr::Collider& volume, bool enter) {
          if (!trace.heard()) return;
          Trace::Event event{{"event", "trigger"}};
          // The event is filled step by step because some fields are optional: "mode" depends on
          // the zone, and "piece" appears only when a SectionGround is found through the volume's
          // parents.
          DescribeZone(volume.sceneObject(), event);
          event["phase"] = enter ? "enter" : "exit";
          event["who"] = Who(body.sceneObject());
          if (const auto* piece = volume.sceneObject().FindInParents<SectionGround>())
            event["piece"] = piece->sceneObject().name();
          trace.Emit(std::move(event));
        }));
  return source;
}

}  // namespace qa::trace
