// SPDX-License-Identifier: MIT
#include "platform/render/ScreenShake.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace hr {
namespace {

constexpr float kWobbleHz = 30.0f;  // back-and-forth swings per second

struct Shake {
  double start = 0.0;  // unscaled seconds
  float amplitude = 0.0f;
  float seconds = 0.0f;
};

Shake& State() {
  static Shake shake;
  return shake;
}

// 1 at the start, 0 at the end, falling off quadratically so that the jolt is felt at once.
float Envelope(const Shake& shake) {
  if (!(shake.seconds > 0.0f)) return 0.0f;
  const float t = static_cast<float>(Time::rawTime() - shake.start) / shake.seconds;
  if (t < 0.0f || t >= 1.0f) return 0.0f;
  return (1.0f - t) * (1.0f - t);
}

}  // namespace

void ScreenShake::Start(float amplitude, float seconds) {
  if (!(amplitude > 0.0f) || !(seconds > 0.0f)) return;
  Shake& shake = State();
  if (shake.amplitude * Envelope(shake) > amplitude) return;
  shake = {Time::rawTime(), amplitude, seconds};
}

glm::vec3 ScreenShake::Offset() {
  const Shake& shake = State();
  const float size = shake.amplitude * Envelope(shake);
  if (size <= 0.0f) return glm::vec3(0.0f);
  const float phase = static_cast<float>(Time::rawTime() - shake.start) * kWobbleHz;
  constexpr float kTwoPi = 6.2831853f;
  return {size * std::sin(kTwoPi * phase), size * 0.6f * std::cos(kTwoPi * phase * 1.3f), 0.0f};
}

bool ScreenShake::active() {
  return Envelope(State()) > 0.0f;
}

void ScreenShake::Reset() {
  State() = Shake{};
}

}  // namespace hr
