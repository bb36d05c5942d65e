// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "platform/engine/Easing.h"

namespace hr::test {
namespace {

// Checks the easing functions over the whole Ease enumeration, first at and beyond both ends, then
// at known inner points, then through the symmetry between related curves. Two of the tests walk
// the curves by number and turn each index into an Ease with a plain cast, so the enumerators must
// be numbered without gaps and indices must stay below kEaseCount. The curve's name is put into
// failure messages, since an index alone says little.
Ease EaseAt(int index) {
  return static_cast<Ease>(index);
}

TEST(EasingTest, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  std::set<std::string> names;
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease ease = EaseAt(i);
    SCOPED_TRACE(std::string(EaseName(ease)));
    // The ends are compared exactly, without a tolerance, so a curve whose formula only comes
    // close to 0 or 1 fails.
    EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f) << "progress before the start is clamped";
    EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f) << "progress after the end is clamped";
    // Progress that is not a number counts as the start, so it cannot spread into the result.
    EXPECT_EQ(Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_TRUE(names.insert(std::string(EaseName(ease))).second) << "names are distinct";
  }
}

TEST(EasingTest, KnownValuesInside) {
  struct Row {
    Ease ease;
    float t;
    float expected;
  };
  // An in-out curve is its in curve at half size and double speed: InOutQuad at 0.25 is 0.5
  // squared, halved, or 0.125. The second half mirrors it, giving 0.875 at 0.75.
  const Row rows[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, 0.25f, (1.0f - std::sqrt(0.5f)) / 2.0f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::InOutQuint, 0.75f, 1.0f - 0.5f * 0.03125f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first arc lands exactly
      {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(Evaluate(row.ease, row.t), row.expected, 1e-5f)
        << EaseName(row.ease) << " at " << row.t;
  }
}

// The curves come in threes (in, out, in-out) after Linear: an out curve is its in curve
// played backwards, and an in-out curve is symmetric about its middle.
TEST(EasingTest, OutMirrorsInAndInOutIsSymmetric) {
  // A curve added out of this order would be paired with the wrong partners, and a group short of
  // three would push the last index past the end.
  for (int first = static_cast<int>(Ease::InSine); first < kEaseCount; first += 3) {
    const Ease in = EaseAt(first);
    const Ease out = EaseAt(first + 1);
    const Ease inOut = EaseAt(first + 2);
    SCOPED_TRACE(std::string(EaseName(in)));
    EXPECT_NEAR(Evaluate(inOut, 0.5f), 0.5f, 1e-5f);
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
      // For the quadratic pair at 0.25, the out curve gives 1 - 0.75 squared = 0.4375.
      EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f) << "t " << t;
      EXPECT_NEAR(Evaluate(inOut, t), 1.0f - Evaluate(inOut, 1.0f - t), 1e-5f) << "t " << t;
    }
  }
}

}  // namespace
}  // namespace hr::test
