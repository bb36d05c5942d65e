// SPDX-License-Identifier: MIT
#include "platform/engine/Object.h"

#include <cassert>
#include <vector>

namespace hr {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots;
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
    Slot& slot = slots[id.index];
    assert(slot.generation == id.generation && "object released twice");
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    free.push_back(id.index);
    --live;
  }
};

// The table must outlive every static handle and every object destroyed at exit.
ObjectTable& Table() {
  static auto* table = new ObjectTable();
  return *table;
}

}  // namespace

Object::Object() : id_(Table().Register(this)) {}

Object::Object(const Object&) : id_(Table().Register(this)) {}

Object::~Object() {
  Table().Release(id_);
}

Object* Object::Resolve(ObjectId id) {
  if (id.IsNull()) return nullptr;
  const ObjectTable& table = Table();
  if (id.index >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() {
  return Table().live;
}

}  // namespace hr
