// SPDX-License-Identifier: MIT
#pragma once

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

// Keeps a marker over a character's head turning and bobbing, so that it catches the eye.
// Scaled time: it stands still with the game. Its clock runs every frame; the marker is put
// where the clock says when someone looks (see hr::LookList).
class FigureBeacon final : public hr::Behaviour<FigureBeacon> {
 public:
  float spinDegreesPerSecond = 150.0f;
  float bobMetres = 0.06f;
  float bobSeconds = 1.2f;    // one bob up and down
  float tiltDegrees = 45.0f;  // about the view axis: a box turned on its corner is a diamond

  void OnCreate() override;      // keeps the place the builder gave it
  void OnFirstFrame() override;  // joins the engine's looks
  void OnFrame() override;
  void OnSettleLook() override;

 private:
  glm::vec3 rest_{0.0f};
  float time_ = 0.0f;
  bool behind_ = false;  // the clock moved since the marker was last put
};
