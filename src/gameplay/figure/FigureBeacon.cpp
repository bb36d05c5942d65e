// SPDX-License-Identifier: MIT
#include "gameplay/figure/FigureBeacon.h"

#include <cmath>
#include <utility>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

// Advances a clock each frame and moves the marker from it only when looks settle. Every offset is
// taken from the place kept here, so bobbing never drifts.
void FigureBeacon::OnCreate() {
  rest_ = transform().localPosition();
}

void FigureBeacon::OnFirstFrame() {
  engine().looks().Add(*this);
}

void FigureBeacon::OnFrame() {
  const float dt = hr::Time::frameTime();
  if (dt <= 0.0f) return;
  // With the defaults, 360 s holds 300 bobs of 1.2 s and 54000 degrees, which is 150 full turns;
  // other values show a jump unless both stay whole.
  time_ = std::fmod(time_ + dt, 360.0f);  // a whole number of bobs and turns at the wrap
  behind_ = true;
}

void FigureBeacon::OnSettleLook() {
  if (!std::exchange(behind_, false)) return;
  const float bob = std::sin(glm::two_pi<float>() * time_ / bobSeconds);
  transform().setLocalPosition(rest_ + glm::vec3(0.0f, bobMetres * bob, 0.0f));
  transform().setLocalEulerAngles({0.0f, spinDegreesPerSecond * time_, tiltDegrees});
}
