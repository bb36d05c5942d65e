// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "platform/web/PageLayout.h"

namespace hr {
namespace {

// The helper's height is in canvas units, so the top bar moves by the page's inset: at 390 CSS
// pixels wide a canvas unit is 390 / 1080 of a CSS pixel, whatever the device's pixel ratio.
TEST(PageLayoutTest, TheNotchAnswerIsTheInsetInCanvasUnits) {
  struct Case {
    const char* what;
    PageLayout layout;
    glm::ivec2 points;
    std::string answer;
  };
  const Case cases[] = {
      {"a phone without a notch", {false, 0.0f}, {390, 844}, "0"},
      {"a notched phone upright", {false, 47.0f}, {390, 844}, "1_0,0,1080,130"},
      {"a notched phone held sideways", {true, 0.0f}, {844, 390}, ""},
      {"a screen fitted by its height", {false, 24.0f}, {600, 800}, "1_0,0,1440,58"},
      {"an inset under half a unit", {false, 0.1f}, {390, 844}, "0"},
      {"an inset past the canvas", {false, 5000.0f}, {390, 844}, "1_0,0,1080,2337"},
      {"a canvas not laid out yet", {false, 47.0f}, {0, 0}, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.layout.NotchAnswer(c.points), c.answer) << c.what;
}

}  // namespace
}  // namespace hr
