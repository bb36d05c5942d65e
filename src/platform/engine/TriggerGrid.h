// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace hr {

// The broad phase of trigger physics: a uniform grid over world space, hashed, so that a query
// looks only at the items whose boxes share a cell with it. Items are small integer ids that
// the caller hands out (the physics' collider slots). Boxes are closed, like the triggers.
//
// A box too large for the grid (or not finite) is kept aside and looked at by every query;
// a query that would cover too many cells looks at every item instead.
class TriggerGrid final {
 public:
  static constexpr float kCellSize = 8.0f;       // units, each side of a cell
  static constexpr int kMaxCellsPerItem = 64;    // a larger box is kept aside
  static constexpr int kMaxCellsPerQuery = 512;  // a larger query walks every item

  struct Box {
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};

    bool Overlaps(const Box& other) const {
      return glm::all(glm::lessThanEqual(lo, other.hi)) &&
             glm::all(glm::lessThanEqual(other.lo, hi));
    }
  };

  void Insert(std::uint32_t item, const Box& box);
  void Move(std::uint32_t item, const Box& box);
  void Remove(std::uint32_t item);
  bool Contains(std::uint32_t item) const { return item < items_.size() && items_[item].present; }
  std::size_t size() const { return all_.size(); }

  // Every item whose box overlaps `query`, each once, in no particular order. The grid must not
  // change while the query runs.
  template <class Visit>
  void Query(const Box& query, Visit visit);

 private:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // A cell of the grid and, for an item, where it stands in that cell's list.
  struct CellSlot {
    std::uint64_t cell = 0;
    std::uint32_t index = 0;
  };
  // An item as a cell lists it: its box beside it, so that a query reads the cell in a row.
  struct Member {
    Box box;
    std::uint32_t item = 0;
  };
  struct Item {
    bool present = false;
    Box box;
    glm::ivec3 first{0};  // its cell range, when it lives in cells
    glm::ivec3 last{-1};
    std::vector<CellSlot> cells;
    std::uint32_t allIndex = kNone;
    std::uint32_t asideIndex = kNone;  // in aside_, when too large for cells
  };
  struct Range {
    glm::ivec3 first{0};
    glm::ivec3 last{0};
    bool finite = false;
    std::int64_t Count() const;
  };

  // The cells in use, by key: open addressing with linear probing in a table a power of two
  // long and at most half full, each entry naming a list of items.
  static constexpr std::uint64_t kNoCell = std::numeric_limits<std::uint64_t>::max();
  struct CellEntry {
    std::uint64_t key = kNoCell;  // no cell packs to this
    std::uint32_t list = 0;
  };

  static Range CellsOf(const Box& box);
  static std::uint64_t Key(int x, int y, int z);
  void Place(std::uint32_t item, const Range& range);
  void Unplace(std::uint32_t item);
  // Tells `visit` of an overlapping item the first time this query meets it.
  template <class Visit>
  void Found(std::uint32_t item, Visit& visit);
  std::size_t Home(std::uint64_t key) const;
  std::vector<Member>* FindCell(std::uint64_t key);
  std::vector<Member>& MakeCell(std::uint64_t key);
  void EraseCell(std::uint64_t key);
  void GrowCells();

  std::vector<Item> items_;          // by item id
  std::vector<std::uint32_t> seen_;  // by item id: the last query that met it
  std::vector<CellEntry> cells_;
  std::size_t cellsUsed_ = 0;
  int cellBits_ = 0;  // cells_ holds 2^cellBits_ entries
  std::vector<std::vector<Member>> lists_;
  std::vector<std::uint32_t> freeLists_;
  std::vector<std::uint32_t> all_;
  std::vector<std::uint32_t> aside_;
  std::uint32_t stamp_ = 0;
};

template <class Visit>
void TriggerGrid::Found(std::uint32_t item, Visit& visit) {
  if (seen_[item] == stamp_) return;
  seen_[item] = stamp_;
  visit(item);
}

template <class Visit>
void TriggerGrid::Query(const Box& query, Visit visit) {
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    stamp_ = 1;
  }
  const Range range = CellsOf(query);
  if (!range.finite || range.Count() > kMaxCellsPerQuery) {
    for (std::uint32_t item : all_)
      if (items_[item].box.Overlaps(query)) Found(item, visit);
    return;
  }
  for (int x = range.first.x; x <= range.last.x; ++x)
    for (int y = range.first.y; y <= range.last.y; ++y)
      for (int z = range.first.z; z <= range.last.z; ++z)
        if (const std::vector<Member>* cell = FindCell(Key(x, y, z)))
          for (const Member& member : *cell)
            if (member.box.Overlaps(query)) Found(member.item, visit);
  for (std::uint32_t item : aside_)
    if (items_[item].box.Overlaps(query)) Found(item, visit);
}

}  // namespace hr
