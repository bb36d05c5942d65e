// SPDX-License-Identifier: MIT
#include "platform/engine/Object.h"

#include <cassert>

namespace hr {
namespace {

// Gives each object a slot at construction and takes it back at destruction, reusing freed slots
// before growing the table.
struct ObjectTable {
  std::vector<detail::ObjectSlot> slots;
  std::vector<std::uint32_t> free;
  std::size_t live = 0;

  ObjectId Register(Object* object) {
    std::uint32_t index;
    if (!free.empty()) {
      index = free.back();
      free.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.push_back({});
    }
    slots[index].object = object;
    ++live;
    return {index, slots[index].generation};
  }

  void Release(ObjectId id) {
    detail::ObjectSlot& slot = slots[id.index];
    assert(slot.generation == id.generation && "object released twice");
    slot.object = nullptr;
    // If slot 3 is at generation 1, releasing it makes that 2, so the old id {3, 1} stops
    // matching. Zero is skipped on wrap-around because it marks a null id.
    if (++slot.generation == 0) slot.generation = 1;
    free.push_back(id.index);
    --live;
  }
};

ObjectTable& Table() {
  static auto* table = [] {
    auto* made = new ObjectTable();
    // This points at the vector itself, not its elements, so it stays valid when the table grows.
    detail::gObjectSlots = &made->slots;
    return made;
  }();
  return *table;
}

}  // namespace

Object::Object() : id_(Table().Register(this)) {}

Object::Object(const Object&) : id_(Table().Register(this)) {}

Object::~Object() {
  Table().Release(id_);
}

std::size_t Object::LiveCount() {
  return Table().live;
}

}  // namespace hr
