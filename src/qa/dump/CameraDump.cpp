// SPDX-License-Identifier: MIT
// The dump's "camera" section.
#include "qa/DumpSections.h"

#include "gameplay/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "qa/DumpValues.h"
#include "qa/SessionView.h"

namespace qa::dump {
namespace {

// Reads the main camera's position and the rig's isLerp flag; a rig without a main camera still
// yields the section, with a null position beside the flag.
Json CameraOf(const GameController& rig) {
  const hr::Camera* camera = rig.mainCamera.get();
  return {{"position", camera ? Vec(camera->transform().position()) : Json(nullptr)},
          {"isLerp", rig.isLerp}};
}

}  // namespace

Json Camera(SessionView& session) {
  return CameraOf(session.rig());
}

}  // namespace qa::dump
