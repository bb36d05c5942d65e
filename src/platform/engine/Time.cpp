// SPDX-License-Identifier: MIT
#include "platform/engine/Time.h"

#include <algorithm>

namespace hr {
namespace {

// Holds one clock for the whole process, which Advance moves on and the getters read unchanged
// until the next frame. Pauses sit in a bit mask apart from the scale, so clearing one reason
// leaves the others and the scale as they were.
struct Clock {
  float delta = 0.0f;
  float unscaledDelta = 0.0f;
  double time = 0.0;
  double rawTime = 0.0;
  std::int64_t frames = 0;
  float scale = 1.0f;
  std::uint8_t pauses = 0;  // one bit per PauseReason
};

std::uint8_t Bit(Time::PauseReason reason) {
  return static_cast<std::uint8_t>(1u << static_cast<unsigned>(reason));
}

Clock& State() {
  static Clock clock;
  return clock;
}

}  // namespace

float Time::frameTime() {
  return State().delta;
}
float Time::rawFrameTime() {
  return State().unscaledDelta;
}
double Time::time() {
  return State().time;
}
double Time::rawTime() {
  return State().rawTime;
}
std::int64_t Time::frameCount() {
  return State().frames;
}
bool Time::paused() {
  return State().pauses != 0;
}
bool Time::paused(PauseReason reason) {
  return (State().pauses & Bit(reason)) != 0;
}
void Time::setPaused(PauseReason reason, bool paused) {
  std::uint8_t& pauses = State().pauses;
  pauses = paused ? pauses | Bit(reason) : pauses & ~Bit(reason);
}

float Time::scale() {
  return State().scale;
}
void Time::setScale(float scale) {
  State().scale = std::max(0.0f, scale);
}

void Time::Advance(float rawDeltaSeconds) {
  Clock& clock = State();
  clock.unscaledDelta = std::clamp(rawDeltaSeconds, 0.0f, kLongestFrame);
  // At scale 0.5 a raw frame of 0.4 s is clamped to 0.25 s and adds 0.125 s of scaled time; under
  // a pause it adds none.
  clock.delta = clock.pauses != 0 ? 0.0f : clock.unscaledDelta * clock.scale;
  clock.time += clock.delta;
  clock.rawTime += clock.unscaledDelta;
  ++clock.frames;
}

// Drops the scale and any held pause too.
void Time::Reset() {
  State() = Clock{};
}

}  // namespace hr
