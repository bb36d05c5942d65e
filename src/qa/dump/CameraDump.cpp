// SPDX-License-Identifier: MIT
// The dump's "camera" section.
#include "qa/DumpSections.h"

#include "app/GameSession.h"
#include "gameplay/GameController.h"
#include "platform/render/Camera.h"
#include "qa/DumpValues.h"

namespace qa::dump {
namespace {

// Reports the position of the rig's main camera and the rig's isLerp flag; without a main camera
// the position is null and the flag is still given.
Json CameraOf(const GameController& rig) {
  const hr::Camera* camera = rig.mainCamera.get();
  return {{"position", camera ? Vec(camera->transform().position()) : Json(nullptr)},
          {"isLerp", rig.isLerp}};
}

}  // namespace

Json Camera(app::GameSession& session) {
  return CameraOf(session.rig());
}

}  // namespace qa::dump
