// SPDX-License-Identifier: MIT
// The dump's "level" section.
#include "qa/DumpSections.h"

#include "gameplay/TestControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"

namespace qa::dump {
namespace {

// Gathers the level controller's counters and flags, the names of its wired modes, the skybox and
// the pieces of the track. The two lists are built first and then moved into the result.
Json LevelOf(const TestControl& level) {
  Json modes = Json::array();
  for (const WalkType mode : level.WiredModes()) modes.push_back(WalkTypeName(mode));
  Json track = Json::array();
  // Only direct children of the root are named. An empty child is skipped, so an index in "track"
  // can be lower than the child's own; with no root the list stays empty.
  if (const hr::SceneObject* root = level.root())
    for (const auto& child : root->transform().children())
      if (const hr::SceneObject* piece = child.get()) track.push_back(piece->name());
  // Read from the global render settings, not from the level.
  const auto& skybox = hr::RenderSettings::skybox();
  return {{"NowLevel", level.NowLevel()},
          {"SkinId", level.SkinId()},
          {"Gold", level.Gold()},
          {"Progress", level.Progress()},
          {"NowUnlockSkin", level.NowUnlockSkin()},
          {"Config", level.ConfigIndex()},
          {"TempGem", level.TempGem},
          {"IsPlay", level.IsPlay()},
          {"Buttons", std::move(modes)},
          {"skybox", skybox ? Json(skybox->name()) : Json(nullptr)},
          {"LevelLength", Num(level.LevelLength())},
          {"GetPassValue", Num(level.GetPassValue())},
          {"track", std::move(track)}};
}

}  // namespace

Json Level(SessionView& session) {
  return LevelOf(session.level());
}

}  // namespace qa::dump
