// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "ui/RivalMarker.h"

namespace {

// The area of the canvas the pointer may use: 100..900 across, 200..1600 up.
constexpr glm::vec2 kLow{100.0f, 200.0f};
constexpr glm::vec2 kHigh{900.0f, 1600.0f};

TEST(RivalMarkerPlace, InTheAreaItPointsDownAtTheRivalElseItSitsOnTheEdgeTowardsIt) {
  const struct {
    const char* what;
    glm::vec2 projected;
    bool inFront;
    bool clamped;
    glm::vec2 point;
    const char* arrow;
  } kCases[] = {
      {"in view", {400, 900}, true, false, {400, 900}, "\u25BC"},
      {"on the area's corner", {100, 1600}, true, false, {100, 1600}, "\u25BC"},
      {"off to the right", {2500, 900}, true, true, {900, 900}, "\u25B6"},
      {"off the top", {500, 5000}, true, true, {500, 1600}, "\u25B2"},
      {"off the bottom left", {-700, -500}, true, true, {100, 433.333f}, "\u25E3"},
      // in view but under the top bar: kept below it, pointing up at the rival
      {"above the area", {500, 1800}, true, true, {500, 1600}, "\u25B2"},
      // behind the camera the projection is mirrored: the rival is really to the right
      {"behind, mirrored left", {-1500, 900}, false, true, {900, 900}, "\u25B6"},
      {"right behind", {500, 900}, false, true, {500, 1600}, "\u25B2"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const RivalMarker::Placement placed = RivalMarker::Place(c.projected, c.inFront, kLow, kHigh);
    EXPECT_EQ(placed.clamped, c.clamped);
    EXPECT_NEAR(placed.point.x, c.point.x, 0.01f);
    EXPECT_NEAR(placed.point.y, c.point.y, 0.01f);
    EXPECT_EQ(RivalMarker::ArrowFor(placed.direction), c.arrow);
  }
}

}  // namespace
