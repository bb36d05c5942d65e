// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "platform/engine/TriggerGrid.h"

namespace hr::test {
namespace {

using Box = TriggerGrid::Box;
using Items = std::vector<std::uint32_t>;

// The edge cases below are placed in multiples of this, so they stay on cell borders if the grid's
// cell size changes.
constexpr float kCell = TriggerGrid::kCellSize;

// Sorts what the grid reports, so no test depends on its visiting order. Duplicates are kept on
// purpose: an item reported twice, say once per cell it spans, makes the comparison fail.
Items Query(TriggerGrid& grid, const Box& query) {
  Items found;
  grid.Query(query, [&](std::uint32_t item) { found.push_back(item); });
  std::sort(found.begin(), found.end());
  return found;
}

// The reference answer, by testing every box in turn. The map iterates in ascending key order, so
// the result is already sorted like that of Query.
Items Overlapping(const std::map<std::uint32_t, Box>& boxes, const Box& query) {
  Items found;
  for (const auto& [item, box] : boxes)
    if (box.Overlaps(query)) found.push_back(item);
  return found;
}

// Boxes from a point to zone and track sized, some reaching across many cells.
Box RandomBox(std::mt19937& random) {
  std::uniform_real_distribution<float> at(-60.0f, 60.0f);
  std::uniform_real_distribution<float> side(0.0f, 1.0f);
  // Scale 0 gives a point and 90 a box of up to 90 a side. Heights start within -12 to 12 while x
  // and z start within -60 to 60, so the boxes lie mostly spread out flat.
  const float scale = std::array<float, 4>{0.0f, 0.5f, 6.0f, 90.0f}[random() % 4];
  const glm::vec3 lo(at(random), at(random) * 0.2f, at(random));
  return {lo, lo + glm::vec3(side(random), side(random), side(random)) * scale};
}

TEST(TriggerGridTest, FindsExactlyTheOverlappingBoxesThroughInsertsMovesAndRemovals) {
  std::mt19937 random(7);
  TriggerGrid grid;
  std::map<std::uint32_t, Box> boxes;
  // A failed ASSERT_EQ leaves only this lambda, so the later phases still run; the trace tells
  // which phase failed. Queries draw from the same generator as the boxes, so changing their
  // number changes the boxes of later phases too.
  auto check = [&](const char* phase) {
    SCOPED_TRACE(phase);
    for (int q = 0; q < 300; ++q) {
      const Box query = RandomBox(random);
      ASSERT_EQ(Query(grid, query), Overlapping(boxes, query));
    }
  };
  for (std::uint32_t item = 0; item < 400; ++item) {
    boxes[item] = RandomBox(random);
    grid.Insert(item, boxes[item]);
  }
  check("inserted");
  for (auto& [item, box] : boxes)
    if (random() % 2 == 0) {
      // The map takes the new box together with the grid, since the map is what the next check
      // compares against.
      box = RandomBox(random);
      grid.Move(item, box);
    }
  check("moved");
  for (std::uint32_t item = 0; item < 400; item += 3) {
    grid.Remove(item);
    boxes.erase(item);
  }
  EXPECT_EQ(grid.size(), boxes.size());
  check("removed");
  // Every multiple of 6 is also a multiple of 3, so each of these items was removed above and none
  // is inserted twice.
  for (std::uint32_t item = 0; item < 400; item += 6) {
    boxes[item] = RandomBox(random);
    grid.Insert(item, boxes[item]);
  }
  check("slots used again");
}

struct EdgeCase {
  const char* name;
  Box box;
  Box query;
  bool found;
};

TEST(TriggerGridTest, BoxesAreClosedAtCellEdgesAndNothingIsTooLargeOrTooFar) {
  constexpr float kHuge = 1e9f;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const EdgeCase cases[] = {
      {"touching across a cell edge",
       {{kCell - 1, 0, 0}, {kCell, 1, 1}},
       {{kCell, 0, 0}, {kCell + 1, 1, 1}},
       true},
      {"a hair short of the edge",
       {{kCell - 1, 0, 0}, {kCell - 0.001f, 1, 1}},
       {{kCell, 0, 0}, {kCell + 1, 1, 1}},
       false},
      {"below zero",
       {{-2 * kCell, -1, -1}, {-2 * kCell + 0.5f, 0, 0}},
       {{-2 * kCell - 1, -2, -2}, {-2 * kCell, 2, 2}},
       true},
      {"larger than the grid keeps",
       {{-5000, 0, 0}, {5000, 1, 1}},
       {{4000, 0, 0}, {4001, 1, 1}},
       true},
      {"a query across the whole world",
       {{3, 3, 3}, {4, 4, 4}},
       {{-kHuge, -kHuge, -kHuge}, {kHuge, kHuge, kHuge}},
       true},
      {"unbounded", {{-kInf, 0, 0}, {kInf, 1, 1}}, {{77, 0, 0}, {78, 1, 1}}, true},
      {"far out on the axis", {{kHuge, 0, 0}, {kHuge, 1, 1}}, {{kHuge, 0, 0}, {kHuge, 1, 1}}, true},
  };
  // Each case gets its own grid, with a second item near the origin that some queries also find.
  // Only item 0 is counted, and the count must be exactly one, so a box spanning many cells may
  // not be reported more than once.
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerGrid grid;
    grid.Insert(0, c.box);
    grid.Insert(1, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});  // company in a cell
    const Items found = Query(grid, c.query);
    EXPECT_EQ(std::count(found.begin(), found.end(), 0u), c.found ? 1 : 0);
  }
}

}  // namespace
}  // namespace hr::test
