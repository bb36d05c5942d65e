// SPDX-License-Identifier: MIT
// The dump's "readability" section: what shows the player the track ahead and the race.
#include "qa/DumpSections.h"

#include "gameplay/ReadyZoneStrip.h"
#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"
#include "ui/RaceProgress.h"
#include "ui/RivalMarker.h"

namespace qa::dump {
namespace {

// Collects the ready-zone strips of both tracks, the rival marker and the progress pins. Strips
// are searched for under the level's two track roots, while the marker and the pins are components
// of objects found by name. MarkerOf and PinsOf accept a null object, so a missing object and one
// without the component both come out as null.
Json Pair(glm::vec2 v) {
  return Json::array({Num(v.x), Num(v.y)});
}

bool OnScreen(const hr::Camera* camera, glm::vec3 world) {
  if (!camera) return false;
  const glm::vec3 p = camera->WorldToViewportPoint(world);
  // Viewport x and y run from 0 to 1 across the view, so a point at x 0.5, y 1.2 fails. The z test
  // drops points nearer than the near plane or behind the camera, whose x and y could still fall
  // in range.
  return p.z > camera->nearClip && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
}

Json StripOf(const ReadyZoneStrip& strip, const hr::Camera* camera) {
  // The piece is two levels above the strip, with the zone between them; if either parent is
  // missing, "piece" is null.
  const hr::SceneObject* zone = strip.sceneObject().parentObject();
  const hr::SceneObject* piece = zone ? zone->parentObject() : nullptr;
  const glm::vec3 size = strip.size();
  return {{"lane", strip.onRivalLane() ? "rival" : "runner"},
          {"piece", piece ? Json(piece->name()) : Json(nullptr)},
          {"mode", WalkTypeName(strip.mode())},
          {"state", ReadyZoneStrip::StateName(strip.state())},
          {"center", Vec(strip.center())},
          {"length", Num(size.x)},
          {"width", Num(size.z)},
          {"onScreen", OnScreen(camera, strip.center())}};
}

// The strips that show, the player's track first, each in track order.
Json StripsOf(const TestControl& level) {
  const hr::Camera* camera = hr::Camera::main();
  Json shown = Json::array();
  for (const hr::SceneObject* track : {level.root(), level.fakeMap()}) {
    if (!track) continue;
    for (const ReadyZoneStrip* strip : track->FindAllInChildren<ReadyZoneStrip>())
      if (!strip->destroyPending()) shown.push_back(StripOf(*strip, camera));
  }
  // Braced initialisers are evaluated left to right, so the size is read before the array is moved
  // from. Swapping the two entries would count a moved-from array.
  return {{"count", shown.size()}, {"shown", std::move(shown)}};
}

Json MarkerOf(const hr::SceneObject* object) {
  const RivalMarker* marker = object ? object->Get<RivalMarker>() : nullptr;
  if (!marker) return nullptr;
  return {{"shown", marker->shown()},
          {"clamped", marker->clamped()},
          {"position", Pair(marker->position())},
          {"arrow", Pair(marker->direction())},
          {"lead", Num(marker->lead())}};
}

Json PinsOf(const hr::SceneObject* object) {
  const RaceProgress* race = object ? object->Get<RaceProgress>() : nullptr;
  if (!race) return nullptr;
  return {{"runner", Num(race->runnerShown())}, {"rival", Num(race->rivalShown())}};
}

}  // namespace

Json Readability(SessionView& session) {
  return {{"strips", StripsOf(session.level())},
          {"rivalMarker", MarkerOf(session.Find("RivalHud"))},
          {"progress", PinsOf(session.Find("LevelSlide"))}};
}

}  // namespace qa::dump
