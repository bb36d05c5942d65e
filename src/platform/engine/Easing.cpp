// SPDX-License-Identifier: MIT
#include "platform/engine/Easing.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace hr {
namespace {

// Maps progress t to an eased value for one of the curves in Ease. Evaluate settles both ends and
// NaN itself and passes just the open range between 0 and 1 to Interior, which picks the formula.
// The formulas therefore need not be exact at 0 or 1, and several are not. Power and bounce curves
// are built from one ease-in or ease-out helper by mirroring; the others are written out. There is
// no shared state, so a result depends on the arguments alone.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;                      // about 10 % overshoot
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;  // same feel over half the time
constexpr float kElasticPhase = 2.0f * kPi / 3.0f;              // radians per tenth of the curve
// The in-out curve multiplies this by 20 * t, so it is radians per twentieth of the curve.
constexpr float kElasticInOutPhase = 2.0f * kPi / 4.5f;
// Four parabolic arcs of falling height: the first covers 1/kBounceSpan of the curve and
// kBounceStrength brings it to exactly 1 where it ends.
constexpr float kBounceSpan = 2.75f;
constexpr float kBounceStrength = kBounceSpan * kBounceSpan;

// Each later arc shifts t to the arc's centre, so the squared term is 0 at the low point and the
// added constant is the height there. The constants make neighbouring arcs meet at 1.
float OutBounce(float t) {
  if (t < 1.0f / kBounceSpan) return kBounceStrength * t * t;
  if (t < 2.0f / kBounceSpan) {
    // This arc runs from 1 / 2.75 to 2 / 2.75, half a unit either side of its centre: 7.5625 *
    // (0.5 / 2.75)^2 = 0.25, and 0.25 + 0.75 = 1 at both edges.
    t -= 1.5f / kBounceSpan;
    return kBounceStrength * t * t + 0.75f;
  }
  if (t < 2.5f / kBounceSpan) {
    t -= 2.25f / kBounceSpan;
    return kBounceStrength * t * t + 0.9375f;
  }
  t -= 2.625f / kBounceSpan;
  return kBounceStrength * t * t + 0.984375f;
}

// The ease-in of a power curve; out and in-out are built from it by symmetry.
float InPower(float t, int power) {
  float v = 1.0f;
  for (int i = 0; i < power; ++i) v *= t;
  return v;
}
float OutPower(float t, int power) {
  return 1.0f - InPower(1.0f - t, power);
}
// Each half is a half-size copy, the second one mirrored. With power 2, t = 0.25 gives 0.5^2 / 2 =
// 0.125 and t = 0.75 gives 1 - 0.125 = 0.875; both halves reach 0.5 in the middle.
float InOutPower(float t, int power) {
  return t < 0.5f ? InPower(2.0f * t, power) / 2.0f : 1.0f - InPower(2.0f - 2.0f * t, power) / 2.0f;
}

float Interior(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // Near t = 0 this approaches 2^-10, about 0.001, rather than 0; Evaluate supplies the exact
      // start.
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f
                      : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc:
      // The root stays real because t is below 1 here.
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - (2.0f - 2.0f * t) * (2.0f - 2.0f * t)) + 1.0f) / 2.0f;
    case Ease::InBack:
      // Negative until t = 1.70158 / 2.70158, about 0.63, with its lowest value of about -0.1 near
      // t = 0.42.
      return (kBackOvershoot + 1.0f) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
      // u runs from -1 to 0, which makes this 1 - InBack(1 - t) written out.
      const float u = t - 1.0f;
      return 1.0f + (kBackOvershoot + 1.0f) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      const float c = kBackInOutOvershoot;
      if (t < 0.5f) return (4.0f * t * t * ((c + 1.0f) * 2.0f * t - c)) / 2.0f;
      // At t = 0.5, u is -1 and the result is (-1 + 2) / 2 = 0.5, where the first half ends.
      const float u = 2.0f * t - 2.0f;
      return (u * u * ((c + 1.0f) * u + c) + 2.0f) / 2.0f;
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticPhase);
    case Ease::OutElastic:
      // The 0.75 offset puts the sine at -1 for t = 0 (0.75 * 2 pi / 3 = pi / 2), so the curve
      // leaves from 0.
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticPhase) + 1.0f;
    case Ease::InOutElastic: {
      // At t = 0.5 the angle is -1.125 * 2 pi / 4.5 = -pi / 2, so s is -1 and both branches give
      // 0.5.
      const float s = std::sin((20.0f * t - 11.125f) * kElasticInOutPhase);
      return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * s) / 2.0f
                      : (std::exp2(-20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                      : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enum. With assertions disabled such a value eases
  // linearly.
  assert(false && "unknown ease");
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Written as a negated comparison so that NaN, which fails every comparison, also lands here and
  // gives 0.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return Interior(ease, t);
}

// The views point at string literals, so they stay valid for the whole run. A new enumerator needs
// a case here as well as in Interior.
std::string_view EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "Unknown";
}

}  // namespace hr
