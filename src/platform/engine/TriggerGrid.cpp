// SPDX-License-Identifier: MIT
#include "platform/engine/TriggerGrid.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace hr {
namespace {

// Files items under the grid cells their boxes touch, with the indices needed to move or remove
// them cheaply. Place lists an item in each cell of its range, or in aside_ when the range is too
// large or not finite; Unplace undoes either. Removal from a list fills the gap with the last
// element, whose stored index must then be corrected. The hash table cells_ maps a packed cell key
// to an index into lists_, and emptied lists are reused through freeLists_.
constexpr int kCellBits = 21;  // per axis, so that a cell packs into one 64-bit key
constexpr int kCellLimit = (1 << (kCellBits - 1)) - 1;

int CellOf(float coordinate) {
  // Floor, not truncation: -1 belongs to cell -1, not to cell 0 beside +1. Clamping before the
  // cast keeps huge coordinates within int; whatever lies past the limit shares the outermost
  // cell.
  const float cell = std::floor(coordinate / TriggerGrid::kCellSize);
  return static_cast<int>(
      std::clamp(cell, static_cast<float>(-kCellLimit), static_cast<float>(kCellLimit)));
}

bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Takes `index` out of `list` by moving the last element into its place; returns the moved
// element, or kNone when `index` was the last.
template <class T>
T SwapRemove(std::vector<T>& list, std::size_t index, T none) {
  const T moved = list.back();
  list[index] = moved;
  list.pop_back();
  return index < list.size() ? moved : none;
}

}  // namespace

std::int64_t TriggerGrid::Range::Count() const {
  const auto span = [&](int axis) { return std::int64_t{last[axis]} - first[axis] + 1; };
  return span(0) * span(1) * span(2);
}

TriggerGrid::Range TriggerGrid::CellsOf(const Box& box) {
  Range range;
  range.finite = Finite(box.lo) && Finite(box.hi);
  if (!range.finite) return range;
  // A box from -1 to 9 covers cells -1 to 1 on that axis. A side exactly at 8 counts into cell 1,
  // so boxes that merely touch still share a cell.
  range.first = {CellOf(box.lo.x), CellOf(box.lo.y), CellOf(box.lo.z)};
  range.last = {CellOf(box.hi.x), CellOf(box.hi.y), CellOf(box.hi.z)};
  return range;
}

std::uint64_t TriggerGrid::Key(int x, int y, int z) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kCellBits) - 1;
  // The shift by kCellLimit makes each part non-negative. Three parts fill 63 bits, so the top bit
  // stays clear and no key equals kNoCell.
  const auto part = [](int v) { return static_cast<std::uint64_t>(v + kCellLimit) & kMask; };
  return part(x) << (2 * kCellBits) | part(y) << kCellBits | part(z);
}

void TriggerGrid::Insert(std::uint32_t item, const Box& box) {
  if (item >= items_.size()) {
    items_.resize(item + 1);
    // Query stamps are never 0, even after the counter wraps, so a new id reads as not yet met.
    seen_.resize(item + 1, 0u);
  }
  Item& entry = items_[item];
  assert(!entry.present && "an item is in the grid once");
  entry.present = true;
  entry.box = box;
  entry.allIndex = static_cast<std::uint32_t>(all_.size());
  all_.push_back(item);
  Place(item, CellsOf(box));
}

void TriggerGrid::Move(std::uint32_t item, const Box& box) {
  Item& entry = items_[item];
  assert(entry.present && "only an item in the grid moves");
  entry.box = box;
  const Range range = CellsOf(box);
  // A unit box sliding from x = 1 to x = 5 stays in cell 0, so only the box copies in its cells
  // need refreshing.
  const bool sameCells = entry.asideIndex == kNone && range.finite && range.first == entry.first &&
                         range.last == entry.last;
  if (sameCells) {
    for (const CellSlot& slot : entry.cells) (*FindCell(slot.cell))[slot.index].box = box;
    return;
  }
  Unplace(item);
  Place(item, range);
}

void TriggerGrid::Remove(std::uint32_t item) {
  if (!Contains(item)) return;
  Unplace(item);
  Item& entry = items_[item];
  const std::uint32_t moved = SwapRemove(all_, entry.allIndex, kNone);
  if (moved != kNone) items_[moved].allIndex = entry.allIndex;
  entry = Item{};
}

void TriggerGrid::Place(std::uint32_t item, const Range& range) {
  Item& entry = items_[item];
  if (!range.finite || range.Count() > kMaxCellsPerItem) {
    entry.asideIndex = static_cast<std::uint32_t>(aside_.size());
    aside_.push_back(item);
    return;
  }
  entry.first = range.first;
  entry.last = range.last;
  for (int x = range.first.x; x <= range.last.x; ++x)
    for (int y = range.first.y; y <= range.last.y; ++y)
      for (int z = range.first.z; z <= range.last.z; ++z) {
        const std::uint64_t key = Key(x, y, z);
        // The reference lasts only until the next MakeCell, which may grow lists_ and relocate its
        // elements.
        std::vector<Member>& cell = MakeCell(key);
        entry.cells.push_back({key, static_cast<std::uint32_t>(cell.size())});
        cell.push_back({entry.box, item});
      }
}

void TriggerGrid::Unplace(std::uint32_t item) {
  Item& entry = items_[item];
  if (entry.asideIndex != kNone) {
    const std::uint32_t moved = SwapRemove(aside_, entry.asideIndex, kNone);
    if (moved != kNone) items_[moved].asideIndex = entry.asideIndex;
    entry.asideIndex = kNone;
  }
  for (const CellSlot& slot : entry.cells) {
    std::vector<Member>* cell = FindCell(slot.cell);
    assert(cell && "an item's cell lists it");
    (*cell)[slot.index] = cell->back();
    cell->pop_back();
    // False when the item was itself the last member. Otherwise another item now stands at this
    // index and still records its old position for this cell.
    if (slot.index < cell->size()) {
      for (CellSlot& other : items_[(*cell)[slot.index].item].cells)
        if (other.cell == slot.cell) other.index = slot.index;
    }
    if (cell->empty()) EraseCell(slot.cell);
  }
  entry.cells.clear();
  entry.first = glm::ivec3(0);
  entry.last = glm::ivec3(-1);
}

// Fibonacci hashing: the keys of neighbouring cells differ in their low bits only.
std::size_t TriggerGrid::Home(std::uint64_t key) const {
  // Takes the top cellBits_ bits of the product. At 0 bits the shift by 64 would be undefined, so
  // an empty table must be ruled out first.
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - cellBits_));
}

std::vector<TriggerGrid::Member>* TriggerGrid::FindCell(std::uint64_t key) {
  if (cells_.empty()) return nullptr;
  const std::size_t mask = cells_.size() - 1;
  for (std::size_t i = Home(key);; i = (i + 1) & mask) {
    const CellEntry& entry = cells_[i];
    if (entry.key == key) return &lists_[entry.list];
    if (entry.key == kNoCell) return nullptr;
  }
}

std::vector<TriggerGrid::Member>& TriggerGrid::MakeCell(std::uint64_t key) {
  if (std::vector<Member>* found = FindCell(key)) return *found;
  // With 16 entries, the ninth cell gives 18 > 16 and doubles the table. Home must be computed
  // afterwards, as it depends on the table size.
  if (2 * (cellsUsed_ + 1) > cells_.size()) GrowCells();
  const std::size_t mask = cells_.size() - 1;
  std::size_t i = Home(key);
  while (cells_[i].key != kNoCell) i = (i + 1) & mask;
  std::uint32_t list;
  if (!freeLists_.empty()) {
    list = freeLists_.back();
    freeLists_.pop_back();
  } else {
    list = static_cast<std::uint32_t>(lists_.size());
    lists_.emplace_back();
  }
  cells_[i] = {key, list};
  ++cellsUsed_;
  return lists_[list];
}

// Backward-shift deletion: the entries after the hole that would no longer be found past it
// move into it, so that no probe ever stops early.
void TriggerGrid::EraseCell(std::uint64_t key) {
  const std::size_t mask = cells_.size() - 1;
  // The key must be in the table: this search does not stop at an empty entry.
  std::size_t hole = Home(key);
  while (cells_[hole].key != key) hole = (hole + 1) & mask;
  freeLists_.push_back(cells_[hole].list);
  for (std::size_t next = (hole + 1) & mask; cells_[next].key != kNoCell;
       next = (next + 1) & mask) {
    const std::size_t home = Home(cells_[next].key);
    // An entry stays if its home lies after the hole and no later than its own place, counted
    // around the table's end. With the hole at 3 and next at 5, homes 4 and 5 stay and home 3
    // moves.
    const bool reachable =
        hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (reachable) continue;
    cells_[hole] = cells_[next];
    hole = next;
  }
  cells_[hole] = CellEntry{};
  --cellsUsed_;
}

void TriggerGrid::GrowCells() {
  std::vector<CellEntry> old = std::exchange(cells_, {});
  // The first growth makes 16 entries, later ones double. Entries are rehashed but keep their list
  // index, so no list moves.
  cellBits_ = std::max(cellBits_ + 1, 4);
  cells_.assign(std::size_t{1} << cellBits_, CellEntry{});
  const std::size_t mask = cells_.size() - 1;
  for (const CellEntry& entry : old) {
    if (entry.key == kNoCell) continue;
    std::size_t i = Home(entry.key);
    while (cells_[i].key != kNoCell) i = (i + 1) & mask;
    cells_[i] = entry;
  }
}

}  // namespace hr
