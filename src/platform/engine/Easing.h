// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace hr {

// The standard easing curves. Each maps progress t in [0, 1] to an eased value that starts
// at 0 and ends at 1 (back, elastic and bounce may overshoot in between).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Progress outside [0, 1] (and NaN) is clamped, so that both ends are exact: 0 gives 0 and
// 1 gives 1 for every curve, whatever rounding the formula would have produced there.
float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace hr
