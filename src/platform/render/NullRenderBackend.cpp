// SPDX-License-Identifier: MIT
#include "platform/render/NullRenderBackend.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

namespace hr {

// Clears the target textures and counts the frame; the camera count also includes cameras that
// have no target.
void NullRenderBackend::RenderFrame(Engine&) {
  const auto cameras = Camera::allCameras();
  for (Camera* camera : cameras)
    if (camera->targetTexture) camera->targetTexture->pixels().Fill(camera->ClearColor());
  camerasLastFrame_ = static_cast<int>(cameras.size());
  ++framesRendered_;
}

}  // namespace hr
