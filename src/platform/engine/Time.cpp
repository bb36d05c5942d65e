// SPDX-License-Identifier: MIT
#include "platform/engine/Time.h"

#include <algorithm>

namespace hr {
namespace {

struct Clock {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  std::int64_t frames = 0;
  float scale = 1.0f;
  bool paused = false;
};

Clock& State() {
  static Clock clock;
  return clock;
}

}  // namespace

float Time::deltaTime() {
  return State().delta;
}
float Time::unscaledDeltaTime() {
  return State().unscaledDelta;
}
double Time::time() {
  return State().time;
}
double Time::unscaledTime() {
  return State().unscaledTime;
}
std::int64_t Time::frameCount() {
  return State().frames;
}
bool Time::paused() {
  return State().paused;
}
void Time::setPaused(bool paused) {
  State().paused = paused;
}

float Time::timeScale() {
  return State().scale;
}
void Time::setTimeScale(float scale) {
  State().scale = std::max(0.0f, scale);
}

void Time::Advance(float rawDeltaSeconds) {
  Clock& clock = State();
  clock.unscaledDelta = std::clamp(rawDeltaSeconds, 0.0f, kMaximumDeltaTime);
  clock.delta = clock.paused ? 0.0f : clock.unscaledDelta * clock.scale;
  clock.time += clock.delta;
  clock.unscaledTime += clock.unscaledDelta;
  ++clock.frames;
}

void Time::Reset() {
  State() = Clock{};
}

}  // namespace hr
