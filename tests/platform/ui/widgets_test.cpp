// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace hr::test {
namespace {

// Checks how Image and Slider bound the values they are given, and when a slider tells its
// listeners. The slider fixture connects a listener that stores each reported value, so the tests
// can compare both the value read back and the number of reports. NaN is among the inputs because
// its comparisons are all false, which lets it slip through a plain clamp.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ImageTest, FillAmountStaysWithinZeroToOne) {
  struct Case {
    float set, expected;
  };
  // One image takes the rows in order, so NaN arrives when the amount is already 1.
  const Case cases[] = {{0.3f, 0.3f}, {-0.5f, 0.0f}, {1.7f, 1.0f},
                        {kNaN, 1.0f}, {0.0f, 0.0f},  {1.0f, 1.0f}};
  Engine engine;
  Image& image = engine.CreateSceneObject("timer").Add<Image>();
  for (const Case& c : cases) {
    image.setFillAmount(c.set);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
  }
}

class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.valueChanged.Connect([this](float v) { changes.push_back(v); });
  }
  Engine engine;
  // Built from engine, so it must stay declared after it.
  Slider& slider = engine.CreateSceneObject("volume").Add<Slider>();
  std::vector<float> changes;
};

TEST_F(SliderTest, ValueIsClampedAndListenersHearOnlyRealChanges) {
  struct Case {
    float set, value;
    bool told;
  };
  // The rows depend on their order: -8 is silent because -3 already left the value at 0, and NaN
  // keeps the 10 before it.
  const Case cases[] = {
      {5, 5, true},   {5, 5, false},   {-3, 0, true},     {-8, 0, false},
      {15, 10, true}, {99, 10, false}, {kNaN, 10, false}, {2.5f, 2.5f, true},
  };
  for (const Case& c : cases) {
    const std::size_t before = changes.size();
    slider.setValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.value) << "set " << c.set;
    // Stops the test on a wrong count, as back() on an empty vector is undefined.
    ASSERT_EQ(changes.size(), before + (c.told ? 1 : 0)) << "set " << c.set;
    if (c.told) {
      EXPECT_FLOAT_EQ(changes.back(), c.value);
    }
  }
}

TEST_F(SliderTest, NormalizedValueMapsTheRange) {
  slider.minValue = 2;
  slider.maxValue = 6;
  // (3 - 2) / (6 - 2) = 0.25.
  slider.setValue(3);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
  slider.setNormalizedValue(1.5f);
  EXPECT_FLOAT_EQ(slider.value(), 6.0f);
  slider.maxValue = 2;
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.0f) << "an empty range has no position in it";
}

TEST_F(SliderTest, ARangeChangedLaterStillBoundsTheValue) {
  slider.setValue(8);
  // Changing a bound reports nothing. The stored 8 reads as 4 from here on, and setValue compares
  // with that reading.
  slider.maxValue = 4;
  EXPECT_FLOAT_EQ(slider.value(), 4.0f);
  slider.setValue(4);
  EXPECT_EQ(changes, std::vector<float>{8.0f}) << "the value read as 4 already";
}

TEST_F(SliderTest, AReversedRangeStillClamps) {
  slider.minValue = 10;
  slider.maxValue = 0;
  slider.setValue(12);
  EXPECT_FLOAT_EQ(slider.value(), 10.0f);
  slider.setValue(7.5f);
  // Measured from minValue even when it is the larger bound: (7.5 - 10) / (0 - 10) = 0.25.
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.25f);
}

TEST_F(SliderTest, RestoringASavedValueTellsNobody) {
  slider.SetValueWithoutNotify(7);
  EXPECT_FLOAT_EQ(slider.value(), 7.0f);
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace hr::test
